-- A machine is named by its name: the name stays while anything names it, as the row does
-- (SaleType_DeleteGuard, the same checks, on the old name). Checked before the row changes, since the uses
-- reach the record by that name.
create trigger SaleType_KeyGuard before update of fstrMachinName on SaleType
when trim(coalesce(old.fstrMachinName, '')) <> trim(coalesce(new.fstrMachinName, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[MACHINE_IN_USE] 设备:' || trim(old.fstrMachinName) || '已被使用,不能修改名称,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_MACHINE u
     where u.code = trim(old.fstrMachinName)
     order by u.ord
     limit 1;
end;
