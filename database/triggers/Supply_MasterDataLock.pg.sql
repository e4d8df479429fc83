-- The master records a row of Supply names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Supply_MasterDataLock before insert or update of fstrCgid, fstrSupplyParentID on Supply
    for each row execute function master_data_use_lock(
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstrCgid',
        'SUPPLYSORT', 'supplysort', 'SupplySortID', 'fstrSupplyParentID');
