-- A customer documents or other records name cannot be deleted: the delete raises "客户已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind CUSTOMER).
create trigger Customer_DeleteGuard before delete on Customer
begin
    select raise(abort, '[CUSTOMER_IN_USE] 客户已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_CUSTOMER u where u.code = trim(old.fstrCustomerID));
end;
