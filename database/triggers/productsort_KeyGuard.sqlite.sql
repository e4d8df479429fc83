-- The code of a row in productsort stays while anything names it, as the row does
-- (productsort_DeleteGuard, the same checks, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger productsort_KeyGuard after update of ProductSortID on productsort
when trim(coalesce(old.ProductSortID, '')) <> trim(coalesce(new.ProductSortID, ''))
begin
    select raise(abort, '[PRODUCTSORT_IN_USE] 物料分类已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_PRODUCTSORT u where u.code = trim(old.ProductSortID));
end;
