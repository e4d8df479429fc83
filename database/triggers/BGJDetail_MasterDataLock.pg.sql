-- The master records a row of BGJDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger BGJDetail_MasterDataLock before insert or update of fstrProductID on BGJDetail
    for each row execute function master_data_use_lock(
        'PRODUCT', 'Base_CpName', 'fstrCpid', 'fstrProductID');
