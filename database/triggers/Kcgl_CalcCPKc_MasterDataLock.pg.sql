-- The master records a row of Kcgl_CalcCPKc names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Kcgl_CalcCPKc_MasterDataLock before insert or update of fstrProductID, fstrOhID on Kcgl_CalcCPKc
    for each row execute function master_data_use_lock(
        'PRODUCT', 'Base_CpName', 'fstrCpid', 'fstrProductID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrOhID');
