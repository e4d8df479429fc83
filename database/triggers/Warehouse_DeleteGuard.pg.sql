-- A warehouse stock bills, their lines or the stock ledger name cannot be deleted: the delete raises "仓库已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind WAREHOUSE).
create trigger Warehouse_DeleteGuard before delete on Warehouse
    for each row execute function master_data_delete_guard('WAREHOUSE', 'WhCode');
