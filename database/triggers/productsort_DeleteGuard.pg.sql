-- A material category materials are filed under cannot be deleted: the delete raises "物料分类已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind PRODUCTSORT).
create trigger productsort_DeleteGuard before delete on productsort
    for each row execute function master_data_delete_guard('PRODUCTSORT', 'ProductSortID');
