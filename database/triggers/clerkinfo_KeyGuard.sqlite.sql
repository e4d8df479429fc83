-- The code of a row in clerkinfo stays while anything names it, as the row does
-- (clerkinfo_DeleteGuard, the same uses, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger clerkinfo_KeyGuard after update of fstrClerkID on clerkinfo
when trim(coalesce(old.fstrClerkID, '')) <> trim(coalesce(new.fstrClerkID, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[CLERK_IN_USE] 员工:' || trim(old.fstrClerkID) || '已被使用,不能修改代码,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_CLERK u
     where u.code = trim(old.fstrClerkID)
     order by u.ord
     limit 1;
end;
