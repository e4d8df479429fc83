-- The master records a row of DrawMatMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger DrawMatMaster_MasterDataLock before insert or update of fstrDrawMatId on DrawMatMaster
    for each row execute function master_data_use_lock(
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstrDrawMatId');
