-- The code of a row in Zwb stays while anything names it, as the row does (Zwb_DeleteGuard, the
-- same checks, on the old value): a use would go on naming a record that is gone. Checked once the
-- row has changed, so a use by name, which the new code still reaches, does not hold it.
create trigger Zwb_KeyGuard after update of ZwName on Zwb
when trim(coalesce(old.ZwName, '')) <> trim(coalesce(new.ZwName, ''))
begin
    select raise(abort, '[POSITION_IN_USE] 职位已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_POSITION u where u.code = trim(old.ZwName));
end;
