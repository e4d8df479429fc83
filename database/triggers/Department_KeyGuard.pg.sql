-- The code of a row in Department stays while anything names it, as the row does
-- (Department_DeleteGuard, the same function): a use would go on naming a record that is gone.
-- Checked once the row has changed, so a use by name, which the new code still reaches, does not
-- hold it.
create trigger Department_KeyGuard after update of DeptName on Department
    for each row when (trim(coalesce(old.DeptName, '')) is distinct from trim(coalesce(new.DeptName, '')))
    execute function master_data_delete_guard('DEPARTMENT', 'DeptName');
