-- The code of a row in supplysort stays while anything names it, as the row does
-- (supplysort_DeleteGuard, the same checks, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger supplysort_KeyGuard after update of SupplySortID on supplysort
when trim(coalesce(old.SupplySortID, '')) <> trim(coalesce(new.SupplySortID, ''))
begin
    select raise(abort, '[SUPPLYSORT_IN_USE] 供应商分类已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_SUPPLYSORT u where u.code = trim(old.SupplySortID));
end;
