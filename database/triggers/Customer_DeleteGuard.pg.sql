-- A customer documents or other records name cannot be deleted: the delete raises "客户已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind CUSTOMER).
create trigger Customer_DeleteGuard before delete on Customer
    for each row execute function master_data_delete_guard('CUSTOMER', 'fstrCustomerID');
