-- The code of a row in customersort stays while anything names it, as the row does
-- (customersort_DeleteGuard, the same uses, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger customersort_KeyGuard after update of CustomerSortID on customersort
when trim(coalesce(old.CustomerSortID, '')) <> trim(coalesce(new.CustomerSortID, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[CUSTOMERSORT_IN_USE] 客户分类:' || trim(old.CustomerSortID) || '已被使用,不能修改代码,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_CUSTOMERSORT u
     where u.code = trim(old.CustomerSortID)
     order by u.ord
     limit 1;
end;
