-- The master records a row of DrawMatDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger DrawMatDetail_MasterDataLock before insert or update of fstrProductID, fstrXh, fstrWarehouseID, fstrckid on DrawMatDetail
    for each row execute function master_data_use_lock(
        'MATERIAL', 'Product', 'fstrProductID', 'fstrProductID',
        'MACHINE', 'SaleType', 'fstrMachinName', 'fstrXh',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrWarehouseID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrckid');
