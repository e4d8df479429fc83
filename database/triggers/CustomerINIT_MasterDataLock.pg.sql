-- The master records a row of CustomerINIT names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger CustomerINIT_MasterDataLock before insert or update of fstrCustomerID on CustomerINIT
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerID');
