-- The dispatch list's product and part columns stored per ticket (Scgl_DispatchTicketProducts,
-- Scgl_DispatchTicketParts; README.md, Dispatch notes, Stored ticket columns): the list joins them
-- by key to its waiting rows instead of grouping ten years of product lines on every opening.
-- Statement triggers on the product lines and the parts work the touched tickets again at the end
-- of the statement.
-- Statements end with a semicolon at the end of a line (see ../README.md).
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function scgl_dispatch_products_worked(gzds varchar[])
returns table (GZD varchar, fstrProductNames text, fstrProductStyle varchar, fdatJhdate timestamp) as $$
    select w.GZD::varchar, string_agg(w.fstrProductName, ',' order by w.fintOrder),
           ((array_agg(w.fstrProductStyle order by w.fintOrder))[1])::varchar, min(w.fdatJhdate)::timestamp
      from WorkbillProduct w
     where w.GZD = any(gzds)
     group by w.GZD;
$$ language sql stable;
-- (end of what the statement after needs)
insert into Scgl_DispatchTicketProducts (GZD, fstrProductNames, fstrProductStyle, fdatJhdate)
select p.* from scgl_dispatch_products_worked(array(select distinct w.GZD from WorkbillProduct w)) p;
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function scgl_dispatch_parts_worked(gzds varchar[])
returns table (GZD varchar, fstrBj varchar, Fstr2 varchar, fstrMatNames text) as $$
    select c.GZD::varchar, trim(c.fstrBj)::varchar, ((array_agg(c.Fstr2 order by c.fintOrder, c.fintID))[1])::varchar,
           string_agg(nullif(trim(c.fstrMatNAME), ''), ',' order by c.fintOrder, c.fintID)
      from WorkBillControlGx c
     where c.GZD = any(gzds) and trim(c.fstrBj) is not null
     group by c.GZD, trim(c.fstrBj);
$$ language sql stable;
-- (end of what the statement after needs)
insert into Scgl_DispatchTicketParts (GZD, fstrBj, Fstr2, fstrMatNames)
select p.* from scgl_dispatch_parts_worked(array(select distinct c.GZD from WorkBillControlGx c)) p;
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function scgl_dispatch_tickets_work(gzds varchar[]) returns void as $$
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
create or replace function scgl_dispatch_tickets_touched() returns trigger as $$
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
-- (end of what the statement after needs)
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
