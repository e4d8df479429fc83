-- Dispatch notes on the server (tables in ../tables/0025_dispatch.sql): the list of job-ticket
-- process rows still to be dispatched or ordered, the mark of a dispatched row and the audit
-- function of SWK (see README.md, Dispatch notes).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The key a line keeps of the process row it came from: the table name as the tables are
-- spelled (WorkBillDMGx, WorkBillPGx, WorkbillGx), a colon and the row id; the outsourcing order
-- writes the same keys. Any other table answers null.
create function scgl_process_row_key(p_table varchar, p_id integer) returns varchar as $$
    select case lower(p_table) when 'workbilldmgx' then 'WorkBillDMGx' when 'workbillpgx' then 'WorkBillPGx'
                               when 'workbillgx' then 'WorkbillGx' end || ':' || p_id::text
$$ language sql immutable;

-- Sets fbitPg of the process row a line key names from what the audited documents say: 1 while
-- an audited dispatch line or an audited outsourcing line names it, else 0. A key of another form
-- is ignored. Run by the audits after their flags changed, in their transaction.
create function scgl_process_row_mark(p_key varchar) returns void as $$
declare
    t varchar := lower(split_part(coalesce(p_key, ''), ':', 1));
    idtext varchar := split_part(coalesce(p_key, ''), ':', 2);
    named boolean;
    outsourced boolean := false;
begin
    if t not in ('workbilldmgx', 'workbillpgx', 'workbillgx') or idtext !~ '^[0-9]+$' then
        return;
    end if;
    select exists (select 1 from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster m on m.SWK = d.SWK
                    where d.fstrSrcKey = p_key and coalesce(m.fbitIsCheck, 0) <> 0)
      into named;
    -- The outsourcing order names rows the same way once its tables are installed.
    if not named and to_regclass('scgl_waixiedetail') is not null and to_regclass('scgl_waixiemaster') is not null
       and exists (select 1 from information_schema.columns
                    where table_schema = current_schema() and table_name = 'scgl_waixiedetail'
                      and column_name = 'fstrsrckey') then
        execute 'select exists (select 1 from scgl_waixiedetail d join scgl_waixiemaster m on m.wxd = d.wxd '
                || 'where d.fstrsrckey = $1 and coalesce(m.fbitischeck, 0) <> 0)'
            into outsourced using p_key;
    end if;
    execute format('update %I set fbitPg = $1 where fintID = $2', t)
        using case when named or outsourced then 1 else 0 end, idtext::integer;
end
$$ language plpgsql;

-- The job-ticket process rows still to be dispatched (IsFw "0", in-house) or ordered (IsFw "1",
-- outsourced): prepress, printing and post-press rows of audited tickets that are not closed
-- for copying, whose outsourcing mark matches and whose fbitPg is 0; only the rows of process
-- GxName unless it is empty (a bound value). Fstr1 is the size of the row's part and
-- fstrMat its material (the part is the text before the first "-"), Fstr2 the requirement text
-- of the row, fdbl1 the quantity already planned for the row on unaudited dispatch lines. Each
-- row carries its table and id (fstrSrcKey) for the line that takes it. Ordered by ticket, kind
-- (prepress, printing, post-press), part and row order. The same result columns as the first
-- definition of migration 0024.
-- A definition installed earlier may declare other result columns, which a replace cannot change.
drop function if exists SP_SCGL_Rpt_GetPgInfo(varchar, varchar);
create or replace function SP_SCGL_Rpt_GetPgInfo(gxname varchar default '', isfw varchar default '0')
    returns table (GZD varchar, fstrGxName varchar, fstrBjName varchar, fstrMachineName varchar,
                   fdatStart timestamp, fdatEnd timestamp, fstrProductNames text, Fstr1 varchar,
                   fdbl1 numeric, fdatFinishDate timestamp, Fstr2 varchar, fdbl2 numeric,
                   fstrMakePerson varchar, fdatMakeDate timestamp, fstrCustomerName varchar, fdblQty numeric,
                   fstrUnit varchar, fstr3 varchar, fstrMat varchar, fstrWlinfo varchar, fstrProductGG varchar,
                   fstrSrcTable varchar, fintSrcID integer, fstrSrcKey varchar) as $$
    -- Each kind of row joins its ticket by the ticket key (an index lookup), so a poor estimate
    -- of the flag filters never turns the join into a scan of every ticket per row.
    with rows as (
        select 1 as kind, r.GZD, r.fintOrder, r.fintID, 'WorkBillDMGx'::varchar as tab, r.FstrGx as gx, r.fstrBj as bj,
               ''::varchar as machine, null::timestamp as starts, r.fstr1::varchar as memo,
               r.fdblCostQty as qty, r.fstrCostUnit as unit, r.fdblCostMoney as money, r.fbitFw, r.fbitPg
          from WorkBillDMGx r join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0
        union all
        select 2, r.GZD, r.fintOrder, r.fintID, 'WorkBillPGx', '印刷', r.fstrBj, r.Fstrjt, r.Fdatkgsj,
               r.fstr4::varchar, r.fdblCostQty, r.fstrCostUnit, r.fdblCostMoney, r.fbitFw, r.fbitPg
          from WorkBillPGx r join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0
        union all
        select 3, r.GZD, r.fintOrder, r.fintID, 'WorkbillGx', r.fstrGx, r.fstrBj, '', r.fdat1,
               r.fstrGxMemo1::varchar, coalesce(r.fdblCostQty, r.fdblProductQuantity),
               coalesce(r.fstrCostUnit, r.fstrproductUnit), r.fdblCostMoney, r.fbitFw, r.fbitPg
          from WorkbillGx r join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0
    ), open_rows as (
        select r.*, scgl_process_row_key(r.tab, r.fintID) as srckey from rows r
         where (coalesce(r.fbitFw, 0) <> 0) = (trim(coalesce(isfw, '')) = '1')
           and coalesce(r.fbitPg, 0) = 0
           and (trim(coalesce(gxname, '')) = '' or trim(r.gx) = trim(gxname))
    )
    -- The ticket, part and planned figures are looked up per row through their indexes: a join
    -- of whole aggregates mis-estimates on years of tickets and falls back to a nested loop.
    select o.GZD::varchar, o.gx::varchar, o.bj::varchar, o.machine::varchar, o.starts, null::timestamp,
           p.names::text, pt.spec::varchar, coalesce(pl.qty, 0)::numeric, p.due, o.memo::varchar,
           coalesce(o.money, 0)::numeric, t.fstrMakePerson::varchar, t.fdatMakeDate, t.fstrCustomerName::varchar,
           coalesce(o.qty, 0)::numeric, o.unit::varchar, t.fstrManualID::varchar, pt.mat::varchar, ''::varchar,
           p.style::varchar, o.tab, o.fintID, o.srckey
      from open_rows o
      join WorkBillMaster t on t.GZD = o.GZD
      left join lateral (
            select string_agg(w.fstrProductName, ',' order by w.fintOrder) as names,
                   (array_agg(w.fstrProductStyle order by w.fintOrder))[1] as style, min(w.fdatJhdate) as due
              from WorkbillProduct w
             where w.GZD = o.GZD) p on true
      left join lateral (
            select (array_agg(c.Fstr2 order by c.fintOrder, c.fintID))[1] as spec,
                   string_agg(nullif(trim(c.fstrMatNAME), ''), ',' order by c.fintOrder, c.fintID) as mat
              from WorkBillControlGx c
             where c.GZD = o.GZD and trim(c.fstrBj) = split_part(trim(coalesce(o.bj, '')), '-', 1)) pt on true
      left join lateral (
            select sum(coalesce(d.fdblPlanQuantity, 0)) as qty
              from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster s on s.SWK = d.SWK
             where d.fstrSrcKey = o.srckey and coalesce(s.fbitIsCheck, 0) = 0) pl on true
     order by o.GZD, o.kind, o.bj, o.fintOrder, o.fintID
$$ language sql stable;

-- The audit function of SWK. Auditing asks the approval models, then sets the audit flag, the
-- checker, the date and the state fstr1 ("已审核"); un-auditing sets the state back to "未定".
-- The note is locked first, so a second audit of the same note finds it audited and changes
-- nothing (answer 1). After the change every process row a line names is marked again:
-- dispatched while an audited dispatch or outsourcing line names it.
create function SP_CALC_SWK(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    k varchar;
begin
    returnstr := '';
    perform 1 from Scgl_SendWorkerMaster where SWK = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    if flag = '1' then
        returnstr := approval_models('SWK', djh, checkperson, kjqj, '{}'::jsonb, 'Scgl_SendWorkerMaster', 'fstr1');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    end if;
    return_value := audit_bill('Scgl_SendWorkerMaster', 'SWK', 'fstr1', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    for k in select distinct d.fstrSrcKey from Scgl_SendWorkerDetail d
              where d.SWK = djh and d.fstrSrcKey is not null order by 1 loop
        perform scgl_process_row_mark(k);
    end loop;
end
$$ language plpgsql;
