-- A supplier documents or other records name cannot be deleted: the delete raises "供应商已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind SUPPLIER).
create trigger Supply_DeleteGuard before delete on Supply
    for each row execute function master_data_delete_guard('SUPPLIER', 'fstrSupplyID');
