-- The master records a row of CheckBillDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger CheckBillDetail_MasterDataLock before insert or update of fstrProductID, fstrWarehouseID on CheckBillDetail
    for each row execute function master_data_use_lock(
        'MATERIAL', 'Product', 'fstrProductID', 'fstrProductID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrWarehouseID');
