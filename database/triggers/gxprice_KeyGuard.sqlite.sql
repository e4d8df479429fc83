-- A process item is named by its name: the name stays while anything names it, as the row does
-- (gxprice_DeleteGuard, the same checks, on the old name). Checked before the row changes, since the uses
-- reach the record by that name.
create trigger gxprice_KeyGuard before update of fstrGxName2 on gxprice
when trim(coalesce(old.fstrGxName2, '')) <> trim(coalesce(new.fstrGxName2, ''))
begin
    select raise(abort, '[PROCESS_IN_USE] 工序已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_PROCESS u where u.code = trim(old.fstrGxName2));
end;
