-- A supplier category suppliers are filed under cannot be deleted: the delete raises "供应商分类已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind SUPPLYSORT).
create trigger supplysort_DeleteGuard before delete on supplysort
    for each row execute function master_data_delete_guard('SUPPLYSORT', 'SupplySortID');
