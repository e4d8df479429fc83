-- The master records a row of Scgl_XzDMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Scgl_XzDMaster_MasterDataLock before insert or update of Fstr1, fstrOrganiger, fstrProducter on Scgl_XzDMaster
    for each row execute function master_data_use_lock(
        'SUPPLIER', 'Supply', 'fstrSupplyID', 'Fstr1',
        'CLERK', 'clerkinfo', 'fstrClerkName', 'fstrOrganiger',
        'CLERK', 'clerkinfo', 'fstrClerkName', 'fstrProducter');
