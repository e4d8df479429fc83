-- Sets or clears the ordered mark of one process row named by a line key (table:row id). Only
-- the three process tables are known; any other key changes nothing.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function wxd_mark_process_row(srckey varchar, mark smallint) returns void as $$
declare
    tbl varchar := split_part(srckey, ':', 1);
    id integer;
    road text;
begin
    if split_part(srckey, ':', 2) !~ '^[0-9]+$' then
        return;
    end if;
    id := split_part(srckey, ':', 2)::integer;
    road := audit_road_open();
    if tbl = 'WorkBillDMGx' then
        update WorkBillDMGx set fbitPg = mark where fintID = id;
    elsif tbl = 'WorkBillPGx' then
        update WorkBillPGx set fbitPg = mark where fintID = id;
    elsif tbl = 'WorkbillGx' then
        update WorkbillGx set fbitPg = mark where fintID = id;
    end if;
    perform audit_road_close(road);
end
$$ language plpgsql;
