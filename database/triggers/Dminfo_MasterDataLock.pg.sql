-- The master records a row of Dminfo names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Dminfo_MasterDataLock before insert or update of fstr1, fstrSupplyid on Dminfo
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstr1',
        'SUPPLIER', 'Supply', 'fstrSupplyID', 'fstrSupplyid');
