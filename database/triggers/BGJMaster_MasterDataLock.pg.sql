-- The master records a row of BGJMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger BGJMaster_MasterDataLock before insert or update of fstrCustomerID, fstrywyid on BGJMaster
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerID',
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstrywyid');
