-- The code of a row in supplysort stays while anything names it, as the row does
-- (supplysort_DeleteGuard, the same function): a use would go on naming a record that is gone.
-- Checked once the row has changed, so a use by name, which the new code still reaches, does not
-- hold it.
create trigger supplysort_KeyGuard after update of SupplySortID on supplysort
    for each row when (trim(coalesce(old.SupplySortID, '')) is distinct from trim(coalesce(new.SupplySortID, '')))
    execute function master_data_delete_guard('SUPPLYSORT', 'SupplySortID');
