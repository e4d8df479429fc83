-- The master records a row of IWarehouseMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger IWarehouseMaster_MasterDataLock before insert or update of fstrSupplyID, FstrStockDepartID on IWarehouseMaster
    for each row execute function master_data_use_lock(
        'SUPPLIER', 'Supply', 'fstrSupplyID', 'fstrSupplyID',
        'CLERK', 'clerkinfo', 'fstrClerkID', 'FstrStockDepartID');
