-- The master records a row of Kcgl_CalcKc names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Kcgl_CalcKc_MasterDataLock before insert or update of fstrProductID, fstrOhID on Kcgl_CalcKc
    for each row execute function master_data_use_lock(
        'MATERIAL', 'Product', 'fstrProductID', 'fstrProductID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrOhID');
