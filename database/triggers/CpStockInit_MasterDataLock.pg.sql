-- The master records a row of CpStockInit names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger CpStockInit_MasterDataLock before insert or update of fstrProductID on CpStockInit
    for each row execute function master_data_use_lock(
        'PRODUCT', 'Base_CpName', 'fstrCpid', 'fstrProductID');
