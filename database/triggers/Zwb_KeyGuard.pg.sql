-- The code of a row in Zwb stays while anything names it, as the row does (Zwb_DeleteGuard, the
-- same function): a use would go on naming a record that is gone. Checked once the row has
-- changed, so a use by name, which the new code still reaches, does not hold it.
create trigger Zwb_KeyGuard after update of ZwName on Zwb
    for each row when (trim(coalesce(old.ZwName, '')) is distinct from trim(coalesce(new.ZwName, '')))
    execute function master_data_delete_guard('POSITION', 'ZwName');
