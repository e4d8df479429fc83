-- The master records a row of ProductIWMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger ProductIWMaster_MasterDataLock before insert or update of Fstr1 on ProductIWMaster
    for each row execute function master_data_use_lock(
        'CLERK', 'clerkinfo', 'fstrClerkID', 'Fstr1');
