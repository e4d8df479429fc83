-- The master records a row of Sale_CustomerPrice names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Sale_CustomerPrice_MasterDataLock before insert or update of fstrCustomerID, fstrProductID on Sale_CustomerPrice
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerID',
        'PRODUCT', 'Base_CpName', 'fstrCpid', 'fstrProductID');
