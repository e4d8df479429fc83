-- The master records a row of SaleSettleMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger SaleSettleMaster_MasterDataLock before insert or update of fstrCustomerID on SaleSettleMaster
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerID',
        'SUPPLIER', 'Supply', 'fstrSupplyID', 'fstrCustomerID',
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstrCustomerID');
