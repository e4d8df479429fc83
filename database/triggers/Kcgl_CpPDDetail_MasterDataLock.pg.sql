-- The master records a row of Kcgl_CpPDDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Kcgl_CpPDDetail_MasterDataLock before insert or update of fstr1, fstrProductID, fstrckid on Kcgl_CpPDDetail
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstr1',
        'PRODUCT', 'Base_CpName', 'fstrCpid', 'fstrProductID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrckid');
