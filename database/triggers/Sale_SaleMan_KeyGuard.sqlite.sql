-- The code of a row in Sale_SaleMan stays while anything names it, as the row does
-- (Sale_SaleMan_DeleteGuard, the same checks, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger Sale_SaleMan_KeyGuard after update of fstrManCode on Sale_SaleMan
when trim(coalesce(old.fstrManCode, '')) <> trim(coalesce(new.fstrManCode, ''))
begin
    select raise(abort, '[SALESMAN_IN_USE] 销售人员已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_SALESMAN u where u.code = trim(old.fstrManCode));
end;
