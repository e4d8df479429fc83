-- The master records a row of ProductIWDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger ProductIWDetail_MasterDataLock before insert or update of FSTR2, fddstr2, fstrProductID, fstrWarehouseID, fstrckid on ProductIWDetail
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'FSTR2',
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fddstr2',
        'PRODUCT', 'Base_CpName', 'fstrCpid', 'fstrProductID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrWarehouseID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrckid');
