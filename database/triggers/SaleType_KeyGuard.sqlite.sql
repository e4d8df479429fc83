-- A machine is named by its name: the name stays while anything names it, as the row does
-- (SaleType_DeleteGuard, the same checks, on the old name). Checked before the row changes, since the uses
-- reach the record by that name.
create trigger SaleType_KeyGuard before update of fstrMachinName on SaleType
when trim(coalesce(old.fstrMachinName, '')) <> trim(coalesce(new.fstrMachinName, ''))
begin
    select raise(abort, '[MACHINE_IN_USE] 设备已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_MACHINE u where u.code = trim(old.fstrMachinName));
end;
