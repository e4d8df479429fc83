-- A customer category customers are filed under cannot be deleted: the delete raises "客户分类已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind CUSTOMERSORT).
create trigger customersort_DeleteGuard before delete on customersort
begin
    select raise(abort, '[CUSTOMERSORT_IN_USE] 客户分类已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_CUSTOMERSORT u where u.code = trim(old.CustomerSortID));
end;
