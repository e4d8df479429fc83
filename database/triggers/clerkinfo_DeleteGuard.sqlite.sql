-- A staff member documents name cannot be deleted: the delete raises "员工已被系统调用,不好删除"
-- ("员工已经计件，不好删除" after piece-work)
-- (the uses: the view MasterDataUse, kind CLERK).
create trigger clerkinfo_DeleteGuard before delete on clerkinfo
begin
    select raise(abort, '[CLERK_IN_USE] 员工已经计件，不好删除')
     where exists (select 1 from MasterDataUse_CLERK u where u.ord = 0 and u.code = trim(old.fstrClerkID));
    select raise(abort, '[CLERK_IN_USE] 员工已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_CLERK u where u.code = trim(old.fstrClerkID));
end;
