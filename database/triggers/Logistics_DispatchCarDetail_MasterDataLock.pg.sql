-- The master records a row of Logistics_DispatchCarDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Logistics_DispatchCarDetail_MasterDataLock before insert or update of fstrCustomerID on Logistics_DispatchCarDetail
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerID');
