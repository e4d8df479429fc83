-- The master records a row of YsYfAdjust names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger YsYfAdjust_MasterDataLock before insert or update of fstrID on YsYfAdjust
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrID',
        'SUPPLIER', 'Supply', 'fstrSupplyID', 'fstrID');
