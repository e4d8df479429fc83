-- After an update or delete of Kcgl_CalcCPKc rows (one statement): the keys of the rows before
-- and after have their finished-goods balances worked again (kcgl_cpstock_balance_redo);
-- rows without an item are left out.
create or replace function kcgl_cpstock_balance_rework() returns trigger as $$
begin
    if TG_OP = 'DELETE' then
        perform kcgl_cpstock_balance_redo(array(
            select distinct row(trim(coalesce(o.fstrCustomerID, '')), trim(o.fstrProductID), coalesce(trim(o.fstrProductStyle), ''),
                                coalesce(trim(o.fstrDefine), ''))::kcgl_stock_key
              from old_rows o where trim(coalesce(o.fstrProductID, '')) <> ''));
    else
        perform kcgl_cpstock_balance_redo(array(
            select distinct row(trim(coalesce(r.fstrCustomerID, '')), trim(r.fstrProductID), coalesce(trim(r.fstrProductStyle), ''),
                                coalesce(trim(r.fstrDefine), ''))::kcgl_stock_key
              from (select * from old_rows union all select * from new_rows) r where trim(coalesce(r.fstrProductID, '')) <> ''));
    end if;
    return null;
end
$$ language plpgsql;
