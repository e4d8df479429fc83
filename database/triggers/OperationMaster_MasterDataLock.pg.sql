-- The master records a row of OperationMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger OperationMaster_MasterDataLock before insert or update of fstrCustomerID, fstr4 on OperationMaster
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerID',
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstr4');
