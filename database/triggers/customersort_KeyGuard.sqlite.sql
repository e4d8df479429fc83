-- The code of a row in customersort stays while anything names it, as the row does
-- (customersort_DeleteGuard, the same checks, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger customersort_KeyGuard after update of CustomerSortID on customersort
when trim(coalesce(old.CustomerSortID, '')) <> trim(coalesce(new.CustomerSortID, ''))
begin
    select raise(abort, '[CUSTOMERSORT_IN_USE] 客户分类已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_CUSTOMERSORT u where u.code = trim(old.CustomerSortID));
end;
