-- A new input box; returns its id.
create or replace function SP_GZD_AddEdit(gxname varchar, labelname varchar, gxsort varchar, rlblname varchar)
    returns varchar as $$
declare
    id varchar;
begin
    id := gzd_next_item(gxname, gxsort);
    perform gzd_insert_item(id, labelname, rlblname);
    return id;
end
$$ language plpgsql;
