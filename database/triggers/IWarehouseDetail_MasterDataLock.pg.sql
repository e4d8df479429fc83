-- The master records a row of IWarehouseDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger IWarehouseDetail_MasterDataLock before insert or update of fstrProductID, fstrckid on IWarehouseDetail
    for each row execute function master_data_use_lock(
        'MATERIAL', 'Product', 'fstrProductID', 'fstrProductID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrckid');
