-- A material category materials are filed under cannot be deleted: the delete raises "物料分类已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind PRODUCTSORT).
create trigger productsort_DeleteGuard before delete on productsort
begin
    select raise(abort, '[PRODUCTSORT_IN_USE] 物料分类已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_PRODUCTSORT u where u.code = trim(old.ProductSortID));
end;
