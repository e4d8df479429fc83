-- The master records a row of REIWarehouseDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger REIWarehouseDetail_MasterDataLock before insert or update of fstrProductID, fstrWarehouseID, fstrckid on REIWarehouseDetail
    for each row execute function master_data_use_lock(
        'MATERIAL', 'Product', 'fstrProductID', 'fstrProductID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrWarehouseID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrckid');
