-- The code of a row in customersort stays while anything names it, as the row does
-- (customersort_DeleteGuard, the same function): a use would go on naming a record that is gone.
-- Checked once the row has changed, so a use by name, which the new code still reaches, does not
-- hold it.
create trigger customersort_KeyGuard after update of CustomerSortID on customersort
    for each row when (trim(coalesce(old.CustomerSortID, '')) is distinct from trim(coalesce(new.CustomerSortID, '')))
    execute function master_data_delete_guard('CUSTOMERSORT', 'CustomerSortID');
