-- The code of a row in Warehouse stays while anything names it, as the row does
-- (Warehouse_DeleteGuard, the same function): a use would go on naming a record that is gone.
-- Checked once the row has changed, so a use by name, which the new code still reaches, does not
-- hold it.
create trigger Warehouse_KeyGuard after update of WhCode on Warehouse
    for each row when (trim(coalesce(old.WhCode, '')) is distinct from trim(coalesce(new.WhCode, '')))
    execute function master_data_delete_guard('WAREHOUSE', 'WhCode');
