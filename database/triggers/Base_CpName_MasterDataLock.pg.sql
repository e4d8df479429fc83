-- The master records a row of Base_CpName names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Base_CpName_MasterDataLock before insert or update of fstrCustomerid on Base_CpName
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerid');
