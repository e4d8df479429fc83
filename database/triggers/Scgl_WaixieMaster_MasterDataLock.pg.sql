-- The master records a row of Scgl_WaixieMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Scgl_WaixieMaster_MasterDataLock before insert or update of fstrSupplyID, fstr5 on Scgl_WaixieMaster
    for each row execute function master_data_use_lock(
        'SUPPLIER', 'Supply', 'fstrSupplyID', 'fstrSupplyID',
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstr5');
