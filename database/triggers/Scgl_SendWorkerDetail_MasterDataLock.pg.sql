-- The master records a row of Scgl_SendWorkerDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Scgl_SendWorkerDetail_MasterDataLock before insert or update of fstrEquipment on Scgl_SendWorkerDetail
    for each row execute function master_data_use_lock(
        'MACHINE', 'SaleType', 'fstrMachinName', 'fstrEquipment');
