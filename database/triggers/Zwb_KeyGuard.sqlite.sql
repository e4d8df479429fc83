-- The code of a row in Zwb stays while anything names it, as the row does (Zwb_DeleteGuard, the
-- same checks, on the old value): a use would go on naming a record that is gone. Checked once the
-- row has changed, so a use by name, which the new code still reaches, does not hold it.
create trigger Zwb_KeyGuard after update of ZwName on Zwb
when trim(coalesce(old.ZwName, '')) <> trim(coalesce(new.ZwName, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[POSITION_IN_USE] 职位:' || trim(old.ZwName) || '已被使用,不能修改名称,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_POSITION u
     where u.code = trim(old.ZwName)
     order by u.ord
     limit 1;
end;
