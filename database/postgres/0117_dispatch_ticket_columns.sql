-- The dispatch list's product and part columns stored per ticket (Scgl_DispatchTicketProducts,
-- Scgl_DispatchTicketParts; README.md, Dispatch notes, Stored ticket columns): the list joins them
-- by key to its waiting rows instead of grouping ten years of product lines on every opening.
-- Statement triggers on the product lines and the parts work the touched tickets again at the end
-- of the statement.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The product columns of a set of tickets: the one place they are worked.
create function scgl_dispatch_products_worked(gzds varchar[])
returns table (GZD varchar, fstrProductNames text, fstrProductStyle varchar, fdatJhdate timestamp) as $$
    select w.GZD::varchar, string_agg(w.fstrProductName, ',' order by w.fintOrder),
           ((array_agg(w.fstrProductStyle order by w.fintOrder))[1])::varchar, min(w.fdatJhdate)::timestamp
      from WorkbillProduct w
     where w.GZD = any(gzds)
     group by w.GZD;
$$ language sql stable;

-- The part columns of a set of tickets, by trimmed part name (a row without a part name names no
-- part the list could look up): the one place they are worked.
create function scgl_dispatch_parts_worked(gzds varchar[])
returns table (GZD varchar, fstrBj varchar, Fstr2 varchar, fstrMatNames text) as $$
    select c.GZD::varchar, trim(c.fstrBj)::varchar, ((array_agg(c.Fstr2 order by c.fintOrder, c.fintID))[1])::varchar,
           string_agg(nullif(trim(c.fstrMatNAME), ''), ',' order by c.fintOrder, c.fintID)
      from WorkBillControlGx c
     where c.GZD = any(gzds) and trim(c.fstrBj) is not null
     group by c.GZD, trim(c.fstrBj);
$$ language sql stable;

insert into Scgl_DispatchTicketProducts (GZD, fstrProductNames, fstrProductStyle, fdatJhdate)
select p.* from scgl_dispatch_products_worked(array(select distinct w.GZD from WorkbillProduct w)) p;
insert into Scgl_DispatchTicketParts (GZD, fstrBj, Fstr2, fstrMatNames)
select p.* from scgl_dispatch_parts_worked(array(select distinct c.GZD from WorkBillControlGx c)) p;

-- The stored columns of the given tickets replaced by those worked now. The tickets are locked
-- first (by one of 1024 buckets, in one order) and the sources read after the lock, so of two
-- transactions changing one ticket the later sees the earlier's committed lines and writes last.
create function scgl_dispatch_tickets_work(gzds varchar[]) returns void as $$
begin
    if coalesce(cardinality(gzds), 0) = 0 then
        return;
    end if;
    perform pg_advisory_xact_lock(hashtext('Scgl_DispatchTickets'), x.h)
       from (select distinct abs(hashtext(g) % 1024) as h from unnest(gzds) g order by 1) x;
    delete from Scgl_DispatchTicketProducts p where p.GZD = any(gzds);
    insert into Scgl_DispatchTicketProducts (GZD, fstrProductNames, fstrProductStyle, fdatJhdate)
    select p.* from scgl_dispatch_products_worked(gzds) p;
    delete from Scgl_DispatchTicketParts p where p.GZD = any(gzds);
    insert into Scgl_DispatchTicketParts (GZD, fstrBj, Fstr2, fstrMatNames)
    select p.* from scgl_dispatch_parts_worked(gzds) p;
end
$$ language plpgsql;

-- After a statement on a source: the tickets its first argument's query names over the rows before
-- (old_rows) or after (new_rows) it (%1$s, %2$s) worked again.
create function scgl_dispatch_tickets_touched() returns trigger as $$
declare
    gzds varchar[];
begin
    execute format('select array(select distinct x.g::varchar from (' || TG_ARGV[0] || ') x(g) where x.g is not null)',
                   case TG_OP when 'DELETE' then 'old_rows' else 'new_rows' end,
                   case TG_OP when 'INSERT' then 'new_rows' else 'old_rows' end)
       into gzds;
    perform scgl_dispatch_tickets_work(gzds);
    return null;
end
$$ language plpgsql;

-- A row added or deleted works its ticket again; a row changed, only when a column the list shows
-- or orders by changed (a delivery or a receipt writing a product line's quantities does not), the
-- old and the new ticket both.
do $$
declare
    t record;
    changed varchar;
begin
    for t in select * from (values
        ('WorkbillProduct', 'GZD, fintOrder, fstrProductName, fstrProductStyle, fdatJhdate'),
        ('WorkBillControlGx', 'GZD, fintID, fintOrder, fstrBj, Fstr2, fstrMatNAME'))
        as v(tab, cols)
    loop
        changed := format('select x.GZD from ((select %1$s from %%1$s except select %1$s from %%2$s) '
                          'union all (select %1$s from %%2$s except select %1$s from %%1$s)) x', t.cols);
        execute format('create trigger %s after insert on %s referencing new table as new_rows '
                       'for each statement execute function scgl_dispatch_tickets_touched(%L)',
                       t.tab || '_DispatchIns', t.tab, 'select r.GZD from %1$s r');
        execute format('create trigger %s after update on %s referencing old table as old_rows new table as new_rows '
                       'for each statement execute function scgl_dispatch_tickets_touched(%L)',
                       t.tab || '_DispatchUpd', t.tab, changed);
        execute format('create trigger %s after delete on %s referencing old table as old_rows '
                       'for each statement execute function scgl_dispatch_tickets_touched(%L)',
                       t.tab || '_DispatchDel', t.tab, 'select r.GZD from %1$s r');
    end loop;
end
$$;

-- The flags that pick the waiting rows, estimated from their own statistics: the planner then
-- knows how many rows wait (a handful or most of them) and joins them by hash when they are many.
create statistics WorkbillGx_Flags on (coalesce(fbitPg, 0)), (coalesce(fbitFw, 0)) from WorkbillGx;
create statistics WorkBillPGx_Flags on (coalesce(fbitPg, 0)), (coalesce(fbitFw, 0)) from WorkBillPGx;
create statistics WorkBillDMGx_Flags on (coalesce(fbitPg, 0)), (coalesce(fbitFw, 0)) from WorkBillDMGx;
create statistics WorkBillMaster_Flags on (coalesce(fbitIsCheck, 0)), (coalesce(fbitbillzf, 0)) from WorkBillMaster;
analyze WorkbillGx;
analyze WorkBillPGx;
analyze WorkBillDMGx;
analyze WorkBillMaster;

-- The dispatch list (as in 0097, the same rows, columns and order) joining each waiting row's
-- ticket to its stored product columns and its part to the stored part columns by key. It has no
-- settings of its own, so it is planned inside the list's statement with the process and the kind
-- given (a separately planned function took twice as long as its statement), its estimates
-- kept right by the flags' statistics above.
create or replace function SP_SCGL_Rpt_GetPgInfo(gxname varchar default '', isfw varchar default '0')
    returns table (GZD varchar, fstrGxName varchar, fstrBjName varchar, fstrMachineName varchar,
                   fdatStart timestamp, fdatEnd timestamp, fstrProductNames text, Fstr1 varchar,
                   fdbl1 numeric, fdatFinishDate timestamp, Fstr2 varchar, fdbl2 numeric,
                   fstrMakePerson varchar, fdatMakeDate timestamp, fstrCustomerName varchar, fdblQty numeric,
                   fstrUnit varchar, fstr3 varchar, fstrMat varchar, fstrWlinfo varchar, fstrProductGG varchar,
                   fstrSrcTable varchar, fintSrcID integer, fstrSrcKey varchar) as $$
    with open_rows as materialized (
        select r.*, scgl_process_row_key(r.tab, r.fintID) as srckey
          from (
            select 1 as kind, r.GZD, r.fintOrder, r.fintID, 'WorkBillDMGx'::varchar as tab, r.FstrGx::varchar as gx,
                   r.fstrBj::varchar as bj, ''::varchar as machine, null::timestamp as starts, r.fstr1::varchar as memo,
                   r.fdblCostQty::numeric as qty, r.fstrCostUnit::varchar as unit, r.fdblCostMoney::numeric as money
              from WorkBillDMGx r
             where coalesce(r.fbitPg, 0) = 0 and (coalesce(r.fbitFw, 0) <> 0) = (trim(coalesce(isfw, '')) = '1')
               and (trim(coalesce(gxname, '')) = '' or trim(r.FstrGx) = trim(gxname))
            union all
            select 2, r.GZD, r.fintOrder, r.fintID, 'WorkBillPGx', '印刷', r.fstrBj, r.Fstrjt, r.Fdatkgsj,
                   r.fstr4, r.fdblCostQty, r.fstrCostUnit, r.fdblCostMoney
              from WorkBillPGx r
             where coalesce(r.fbitPg, 0) = 0 and (coalesce(r.fbitFw, 0) <> 0) = (trim(coalesce(isfw, '')) = '1')
               and (trim(coalesce(gxname, '')) = '' or '印刷' = trim(gxname))
            union all
            select 3, r.GZD, r.fintOrder, r.fintID, 'WorkbillGx', r.fstrGx, r.fstrBj, '', r.fdat1,
                   r.fstrGxMemo1, coalesce(r.fdblCostQty, r.fdblProductQuantity),
                   coalesce(r.fstrCostUnit, r.fstrproductUnit), r.fdblCostMoney
              from WorkbillGx r
             where coalesce(r.fbitPg, 0) = 0 and (coalesce(r.fbitFw, 0) <> 0) = (trim(coalesce(isfw, '')) = '1')
               and (trim(coalesce(gxname, '')) = '' or trim(r.fstrGx) = trim(gxname))
          ) r
          join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0
    ), planned as (
        select d.fstrSrcKey as srckey, sum(coalesce(d.fdblPlanQuantity, 0)) as qty
          from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster s on s.SWK = d.SWK
         where coalesce(s.fbitIsCheck, 0) = 0 and d.fstrSrcKey is not null
         group by d.fstrSrcKey
    )
    select o.GZD::varchar, o.gx::varchar, o.bj::varchar, o.machine::varchar, o.starts, null::timestamp,
           p.fstrProductNames::text, pt.Fstr2::varchar, coalesce(pl.qty, 0)::numeric, p.fdatJhdate, o.memo::varchar,
           coalesce(o.money, 0)::numeric, t.fstrMakePerson::varchar, t.fdatMakeDate, t.fstrCustomerName::varchar,
           coalesce(o.qty, 0)::numeric, o.unit::varchar, t.fstrManualID::varchar, pt.fstrMatNames::varchar, ''::varchar,
           p.fstrProductStyle::varchar, o.tab, o.fintID, o.srckey
      from open_rows o
      join WorkBillMaster t on t.GZD = o.GZD
      left join Scgl_DispatchTicketProducts p on p.GZD = o.GZD
      left join Scgl_DispatchTicketParts pt on pt.GZD = o.GZD and pt.fstrBj = split_part(trim(coalesce(o.bj, '')), '-', 1)
      left join planned pl on pl.srckey = o.srckey
     order by o.GZD, o.kind, o.bj, o.fintOrder, o.fintID
$$ language sql stable;
