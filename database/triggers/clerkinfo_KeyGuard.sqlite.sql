-- The code of a row in clerkinfo stays while anything names it, as the row does
-- (clerkinfo_DeleteGuard, the same checks, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger clerkinfo_KeyGuard after update of fstrClerkID on clerkinfo
when trim(coalesce(old.fstrClerkID, '')) <> trim(coalesce(new.fstrClerkID, ''))
begin
    select raise(abort, '[CLERK_IN_USE] 员工已经计件，不好删除')
     where exists (select 1 from MasterDataUse_CLERK u where u.ord = 0 and u.code = trim(old.fstrClerkID));
    select raise(abort, '[CLERK_IN_USE] 员工已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_CLERK u where u.code = trim(old.fstrClerkID));
end;
