-- The master records a row of SaleBillMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger SaleBillMaster_MasterDataLock before insert or update of fstrCustomerID, fstr1 on SaleBillMaster
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerID',
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstr1');
