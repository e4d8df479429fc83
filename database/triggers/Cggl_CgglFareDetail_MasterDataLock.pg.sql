-- The master records a row of Cggl_CgglFareDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Cggl_CgglFareDetail_MasterDataLock before insert or update of fstrProductID, fstrckid on Cggl_CgglFareDetail
    for each row execute function master_data_use_lock(
        'MATERIAL', 'Product', 'fstrProductID', 'fstrProductID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrckid');
