-- The code of a row in Customer stays while anything names it, as the row does
-- (Customer_DeleteGuard, the same checks, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger Customer_KeyGuard after update of fstrCustomerID on Customer
when trim(coalesce(old.fstrCustomerID, '')) <> trim(coalesce(new.fstrCustomerID, ''))
begin
    select raise(abort, '[CUSTOMER_IN_USE] 客户已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_CUSTOMER u where u.code = trim(old.fstrCustomerID));
end;
