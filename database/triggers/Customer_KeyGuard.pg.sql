-- The code of a row in Customer stays while anything names it, as the row does
-- (Customer_DeleteGuard, the same function): a use would go on naming a record that is gone.
-- Checked once the row has changed, so a use by name, which the new code still reaches, does not
-- hold it.
create trigger Customer_KeyGuard after update of fstrCustomerID on Customer
    for each row when (trim(coalesce(old.fstrCustomerID, '')) is distinct from trim(coalesce(new.fstrCustomerID, '')))
    execute function master_data_delete_guard('CUSTOMER', 'fstrCustomerID');
