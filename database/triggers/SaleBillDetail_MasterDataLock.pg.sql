-- The master records a row of SaleBillDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger SaleBillDetail_MasterDataLock before insert or update of fstrProductID, fstrWarehouseID, fstrckid on SaleBillDetail
    for each row execute function master_data_use_lock(
        'PRODUCT', 'Base_CpName', 'fstrCpid', 'fstrProductID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrWarehouseID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrckid');
