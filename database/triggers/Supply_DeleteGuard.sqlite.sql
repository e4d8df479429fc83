-- A supplier documents or other records name cannot be deleted: the delete raises "供应商已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind SUPPLIER).
create trigger Supply_DeleteGuard before delete on Supply
begin
    select raise(abort, '[SUPPLIER_IN_USE] 供应商已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_SUPPLIER u where u.code = trim(old.fstrSupplyID));
end;
