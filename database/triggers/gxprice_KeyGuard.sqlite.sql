-- A process item is named by its name: the name stays while anything names it, as the row does
-- (gxprice_DeleteGuard, the same checks, on the old name). Checked before the row changes, since the uses
-- reach the record by that name.
create trigger gxprice_KeyGuard before update of fstrGxName2 on gxprice
when trim(coalesce(old.fstrGxName2, '')) <> trim(coalesce(new.fstrGxName2, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[PROCESS_IN_USE] 工序:' || trim(old.fstrGxName2) || '已被使用,不能修改名称,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_PROCESS u
     where u.code = trim(old.fstrGxName2)
     order by u.ord
     limit 1;
end;
