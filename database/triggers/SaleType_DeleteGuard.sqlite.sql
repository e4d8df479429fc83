-- A machine documents name cannot be deleted: the delete raises "设备已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind MACHINE).
create trigger SaleType_DeleteGuard before delete on SaleType
begin
    select raise(abort, '[MACHINE_IN_USE] 设备已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_MACHINE u where u.code = trim(old.fstrMachinName));
end;
