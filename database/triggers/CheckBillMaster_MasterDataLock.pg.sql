-- The master records a row of CheckBillMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger CheckBillMaster_MasterDataLock before insert or update of fstrCheckid, fstrWarehouseID on CheckBillMaster
    for each row execute function master_data_use_lock(
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstrCheckid',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrWarehouseID');
