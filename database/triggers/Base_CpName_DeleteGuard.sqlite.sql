-- A printed item of a customer that documents, stock or prices name cannot be deleted: the delete raises "产品已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind PRODUCT).
create trigger Base_CpName_DeleteGuard before delete on Base_CpName
begin
    select raise(abort, '[PRODUCT_IN_USE] 产品已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_PRODUCT u where u.code = trim(old.fstrCpid));
end;
