-- The code of a row in Supply stays while anything names it, as the row does (Supply_DeleteGuard,
-- the same function): a use would go on naming a record that is gone. Checked once the row has
-- changed, so a use by name, which the new code still reaches, does not hold it.
create trigger Supply_KeyGuard after update of fstrSupplyID on Supply
    for each row when (trim(coalesce(old.fstrSupplyID, '')) is distinct from trim(coalesce(new.fstrSupplyID, '')))
    execute function master_data_delete_guard('SUPPLIER', 'fstrSupplyID');
