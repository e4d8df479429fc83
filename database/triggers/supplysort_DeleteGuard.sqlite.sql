-- A supplier category suppliers are filed under cannot be deleted: the delete raises "供应商分类已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind SUPPLYSORT).
create trigger supplysort_DeleteGuard before delete on supplysort
begin
    select raise(abort, '[SUPPLYSORT_IN_USE] 供应商分类已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_SUPPLYSORT u where u.code = trim(old.SupplySortID));
end;
