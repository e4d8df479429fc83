-- A machine documents name cannot be deleted: the delete raises "设备已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind MACHINE).
create trigger SaleType_DeleteGuard before delete on SaleType
    for each row execute function master_data_delete_guard('MACHINE', 'fstrMachinName');
