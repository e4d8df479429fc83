-- The code of a row in Base_CpName stays while anything names it, as the row does
-- (Base_CpName_DeleteGuard, the same function): a use would go on naming a record that is gone.
-- Checked once the row has changed, so a use by name, which the new code still reaches, does not
-- hold it.
create trigger Base_CpName_KeyGuard after update of fstrCpid on Base_CpName
    for each row when (trim(coalesce(old.fstrCpid, '')) is distinct from trim(coalesce(new.fstrCpid, '')))
    execute function master_data_delete_guard('PRODUCT', 'fstrCpid');
