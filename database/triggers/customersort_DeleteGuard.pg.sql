-- A customer category customers are filed under cannot be deleted: the delete raises "客户分类已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind CUSTOMERSORT).
create trigger customersort_DeleteGuard before delete on customersort
    for each row execute function master_data_delete_guard('CUSTOMERSORT', 'CustomerSortID');
