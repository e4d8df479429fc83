-- The master records a row of WorkerQty names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger WorkerQty_MasterDataLock before insert or update of Fstrproductid, fstrWorkerID, Fstr4 on WorkerQty
    for each row execute function master_data_use_lock(
        'PRODUCT', 'Base_CpName', 'fstrCpid', 'Fstrproductid',
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstrWorkerID',
        'MACHINE', 'SaleType', 'fstrMachinName', 'Fstr4');
