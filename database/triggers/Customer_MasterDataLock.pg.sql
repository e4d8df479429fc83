-- The master records a row of Customer names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Customer_MasterDataLock before insert or update of Fstrobligate1, fstrCustomerParentID on Customer
    for each row execute function master_data_use_lock(
        'CLERK', 'clerkinfo', 'fstrClerkID', 'Fstrobligate1',
        'CUSTOMERSORT', 'customersort', 'CustomerSortID', 'fstrCustomerParentID',
        'SALESMAN', 'Sale_SaleMan', 'fstrManCode', 'Fstrobligate1');
