-- The code of a row in Sale_SaleMan stays while anything names it, as the row does
-- (Sale_SaleMan_DeleteGuard, the same function): a use would go on naming a record that is gone.
-- Checked once the row has changed, so a use by name, which the new code still reaches, does not
-- hold it.
create trigger Sale_SaleMan_KeyGuard after update of fstrManCode on Sale_SaleMan
    for each row when (trim(coalesce(old.fstrManCode, '')) is distinct from trim(coalesce(new.fstrManCode, '')))
    execute function master_data_delete_guard('SALESMAN', 'fstrManCode');
