-- The code of a row in Product stays while anything names it, as the row does
-- (Product_DeleteGuard, the same function): a use would go on naming a record that is gone.
-- Checked once the row has changed, so a use by name, which the new code still reaches, does not
-- hold it.
create trigger Product_KeyGuard after update of fstrProductID on Product
    for each row when (trim(coalesce(old.fstrProductID, '')) is distinct from trim(coalesce(new.fstrProductID, '')))
    execute function master_data_delete_guard('MATERIAL', 'fstrProductID');
