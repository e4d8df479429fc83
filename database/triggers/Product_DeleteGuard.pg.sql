-- A material documents, stock or other records name cannot be deleted: the delete raises
-- "物料已被系统调用,不好删除" (the uses: the view MasterDataUse, kind MATERIAL), unless the plant
-- deletes materials without regard to their stock (option YbszCbm36).
create trigger Product_DeleteGuard before delete on Product
    for each row execute function master_data_delete_guard('MATERIAL', 'fstrProductID');
