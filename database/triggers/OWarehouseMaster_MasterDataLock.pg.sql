-- The master records a row of OWarehouseMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger OWarehouseMaster_MasterDataLock before insert or update of fstrCustomerID, fstr6 on OWarehouseMaster
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerID',
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstr6');
