-- After an update or delete of Kcgl_CalcKc rows (one statement): the keys (item, size, custom
-- item, warehouse) of the rows before and after have their stock balances worked again
-- (kcgl_stock_balance_redo); rows without an item are left out.
create or replace function kcgl_stock_balance_rework() returns trigger as $$
begin
    if TG_OP = 'DELETE' then
        perform kcgl_stock_balance_redo(array(
            select distinct row(o.fstrProductID, coalesce(o.fstrProductStyle, ''), coalesce(o.fstrDefine, ''),
                                coalesce(o.fstrOhID, ''))::kcgl_stock_key
              from old_rows o where o.fstrProductID is not null));
    else
        perform kcgl_stock_balance_redo(array(
            select distinct row(r.fstrProductID, coalesce(r.fstrProductStyle, ''), coalesce(r.fstrDefine, ''),
                                coalesce(r.fstrOhID, ''))::kcgl_stock_key
              from (select * from old_rows union all select * from new_rows) r where r.fstrProductID is not null));
    end if;
    return null;
end
$$ language plpgsql;
