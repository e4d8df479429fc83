-- The master records a row of Base_CpName1 names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Base_CpName1_MasterDataLock before insert or update of fstrCustomerid on Base_CpName1
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerid');
