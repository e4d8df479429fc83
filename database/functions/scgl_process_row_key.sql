-- The key a line keeps of the process row it came from: the table name as the tables are
-- spelled (WorkBillDMGx, WorkBillPGx, WorkbillGx), a colon and the row id; the outsourcing order
-- writes the same keys. Any other table answers null.
create or replace function scgl_process_row_key(p_table varchar, p_id integer) returns varchar as $$
    select case lower(p_table) when 'workbilldmgx' then 'WorkBillDMGx' when 'workbillpgx' then 'WorkBillPGx'
                               when 'workbillgx' then 'WorkbillGx' end || ':' || p_id::text
$$ language sql immutable;
