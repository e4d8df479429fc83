-- The code of a row in Dminfo stays while anything names it, as the row does (Dminfo_DeleteGuard,
-- the same uses, on the old value): a use would go on naming a record that is gone. Checked once
-- the row has changed, so a use by name, which the new code still reaches, does not hold it.
create trigger Dminfo_KeyGuard after update of Dmid on Dminfo
when trim(coalesce(old.Dmid, '')) <> trim(coalesce(new.Dmid, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[DIE_IN_USE] 刀模:' || trim(old.Dmid) || '已被使用,不能修改代码,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_DIE u
     where u.code = trim(old.Dmid)
     order by u.ord
     limit 1;
end;
