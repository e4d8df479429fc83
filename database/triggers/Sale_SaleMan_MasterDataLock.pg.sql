-- The master records a row of Sale_SaleMan names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Sale_SaleMan_MasterDataLock before insert or update of fstrManCode on Sale_SaleMan
    for each row execute function master_data_use_lock(
        'CLERK', 'clerkinfo', 'fstrClerkID', 'fstrManCode');
