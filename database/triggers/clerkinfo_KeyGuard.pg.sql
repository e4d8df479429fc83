-- The code of a row in clerkinfo stays while anything names it, as the row does
-- (clerkinfo_DeleteGuard, the same function): a use would go on naming a record that is gone.
-- Checked once the row has changed, so a use by name, which the new code still reaches, does not
-- hold it.
create trigger clerkinfo_KeyGuard after update of fstrClerkID on clerkinfo
    for each row when (trim(coalesce(old.fstrClerkID, '')) is distinct from trim(coalesce(new.fstrClerkID, '')))
    execute function master_data_delete_guard('CLERK', 'fstrClerkID');
