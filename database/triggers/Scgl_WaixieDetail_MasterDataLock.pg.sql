-- The master records a row of Scgl_WaixieDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Scgl_WaixieDetail_MasterDataLock before insert or update of fstrProductId on Scgl_WaixieDetail
    for each row execute function master_data_use_lock(
        'PRODUCT', 'Base_CpName', 'fstrCpid', 'fstrProductId');
