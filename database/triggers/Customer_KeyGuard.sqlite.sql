-- The code of a row in Customer stays while anything names it, as the row does
-- (Customer_DeleteGuard, the same uses, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger Customer_KeyGuard after update of fstrCustomerID on Customer
when trim(coalesce(old.fstrCustomerID, '')) <> trim(coalesce(new.fstrCustomerID, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[CUSTOMER_IN_USE] 客户:' || trim(old.fstrCustomerID) || '已被使用,不能修改代码,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_CUSTOMER u
     where u.code = trim(old.fstrCustomerID)
     order by u.ord
     limit 1;
end;
