-- The code of a row in Bank stays while anything names it, as the row does (Bank_DeleteGuard, the
-- same function): a use would go on naming a record that is gone. Checked once the row has
-- changed, so a use by name, which the new code still reaches, does not hold it.
create trigger Bank_KeyGuard after update of BankName on Bank
    for each row when (trim(coalesce(old.BankName, '')) is distinct from trim(coalesce(new.BankName, '')))
    execute function master_data_delete_guard('BANK', 'BankName');
