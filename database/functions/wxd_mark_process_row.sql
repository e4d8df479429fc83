-- Sets or clears the ordered mark of one process row named by a line key (table:row id). Only
-- the three process tables are known; any other key changes nothing.
create or replace function wxd_mark_process_row(srckey varchar, mark smallint) returns void as $$
declare
    tbl varchar := split_part(srckey, ':', 1);
    id integer;
begin
    if split_part(srckey, ':', 2) !~ '^[0-9]+$' then
        return;
    end if;
    id := split_part(srckey, ':', 2)::integer;
    if tbl = 'WorkBillDMGx' then
        update WorkBillDMGx set fbitPg = mark where fintID = id;
    elsif tbl = 'WorkBillPGx' then
        update WorkBillPGx set fbitPg = mark where fintID = id;
    elsif tbl = 'WorkbillGx' then
        update WorkbillGx set fbitPg = mark where fintID = id;
    end if;
end
$$ language plpgsql;
