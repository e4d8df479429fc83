-- The master records a row of OperationDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger OperationDetail_MasterDataLock before insert or update of FstrproductId, fstrckid on OperationDetail
    for each row execute function master_data_use_lock(
        'PRODUCT', 'Base_CpName', 'fstrCpid', 'FstrproductId',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrckid');
