-- The code of a row in supplysort stays while anything names it, as the row does
-- (supplysort_DeleteGuard, the same uses, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger supplysort_KeyGuard after update of SupplySortID on supplysort
when trim(coalesce(old.SupplySortID, '')) <> trim(coalesce(new.SupplySortID, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[SUPPLYSORT_IN_USE] 供应商分类:' || trim(old.SupplySortID) || '已被使用,不能修改代码,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_SUPPLYSORT u
     where u.code = trim(old.SupplySortID)
     order by u.ord
     limit 1;
end;
