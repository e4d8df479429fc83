-- The code of a row in Dminfo stays while anything names it, as the row does (Dminfo_DeleteGuard,
-- the same function): a use would go on naming a record that is gone. Checked once the row has
-- changed, so a use by name, which the new code still reaches, does not hold it.
create trigger Dminfo_KeyGuard after update of Dmid on Dminfo
    for each row when (trim(coalesce(old.Dmid, '')) is distinct from trim(coalesce(new.Dmid, '')))
    execute function master_data_delete_guard('DIE', 'Dmid');
