-- The master records a row of StockSettleMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger StockSettleMaster_MasterDataLock before insert or update of fstrSupplyID on StockSettleMaster
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrSupplyID',
        'SUPPLIER', 'Supply', 'fstrSupplyID', 'fstrSupplyID',
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstrSupplyID');
