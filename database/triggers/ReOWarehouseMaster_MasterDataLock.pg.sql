-- The master records a row of ReOWarehouseMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger ReOWarehouseMaster_MasterDataLock before insert or update of fstrCustomerID, fstrywyid on ReOWarehouseMaster
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerID',
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstrywyid');
