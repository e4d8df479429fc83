-- The dispatch list's product and part columns stored per ticket (Scgl_DispatchTicketProducts,
-- Scgl_DispatchTicketParts; README.md, Dispatch notes, Stored ticket columns): the list joins them
-- by key to its waiting rows instead of grouping ten years of product lines on every opening.
-- Statement triggers on the product lines and the parts work the touched tickets again at the end
-- of the statement.
-- Statements end with a semicolon at the end of a line (see ../README.md).
-- The statement after needs these, made from their files as they stand:
-- needs: functions/scgl_dispatch_products_worked.sql
insert into Scgl_DispatchTicketProducts (GZD, fstrProductNames, fstrProductStyle, fdatJhdate)
select p.* from scgl_dispatch_products_worked(array(select distinct w.GZD from WorkbillProduct w)) p;
-- The statement after needs these, made from their files as they stand:
-- needs: functions/scgl_dispatch_parts_worked.sql
insert into Scgl_DispatchTicketParts (GZD, fstrBj, Fstr2, fstrMatNames)
select p.* from scgl_dispatch_parts_worked(array(select distinct c.GZD from WorkBillControlGx c)) p;
-- The statement after needs these, made from their files as they stand:
-- needs: functions/scgl_dispatch_tickets_work.sql
-- needs: functions/scgl_dispatch_tickets_touched.sql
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
