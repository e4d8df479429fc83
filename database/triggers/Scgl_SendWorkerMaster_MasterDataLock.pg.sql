-- The master records a row of Scgl_SendWorkerMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Scgl_SendWorkerMaster_MasterDataLock before insert or update of fstrWorkerCenter on Scgl_SendWorkerMaster
    for each row execute function master_data_use_lock(
        'MACHINE', 'SaleType', 'fstrMachinName', 'fstrWorkerCenter');
