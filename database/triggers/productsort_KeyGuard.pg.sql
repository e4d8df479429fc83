-- The code of a row in productsort stays while anything names it, as the row does
-- (productsort_DeleteGuard, the same function): a use would go on naming a record that is gone.
-- Checked once the row has changed, so a use by name, which the new code still reaches, does not
-- hold it.
create trigger productsort_KeyGuard after update of ProductSortID on productsort
    for each row when (trim(coalesce(old.ProductSortID, '')) is distinct from trim(coalesce(new.ProductSortID, '')))
    execute function master_data_delete_guard('PRODUCTSORT', 'ProductSortID');
