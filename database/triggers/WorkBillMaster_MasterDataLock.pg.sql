-- The master records a row of WorkBillMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger WorkBillMaster_MasterDataLock before insert or update of fstrCustomerid, fstrPrintName on WorkBillMaster
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerid',
        'CLERK', 'clerkinfo', 'fstrClerkName', 'fstrPrintName');
