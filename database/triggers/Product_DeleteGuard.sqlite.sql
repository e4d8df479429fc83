-- A material documents, stock or other records name cannot be deleted: the delete raises
-- "物料已被系统调用,不好删除" (the uses: the view MasterDataUse, kind MATERIAL), unless the plant
-- deletes materials without regard to their stock (option YbszCbm36).
create trigger Product_DeleteGuard before delete on Product
when not exists (select 1 from CodeRuls where ProjName = 'YbszCbm36' and trim(CodeRuls) = '-1')
begin
    select raise(abort, '[MATERIAL_IN_USE] 物料已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_MATERIAL u where u.code = trim(old.fstrProductID));
end;
