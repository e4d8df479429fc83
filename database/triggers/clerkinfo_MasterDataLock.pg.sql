-- The master records a row of clerkinfo names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger clerkinfo_MasterDataLock before insert or update of fstrGX, fstrDepart, FstrZw on clerkinfo
    for each row execute function master_data_use_lock(
        'MACHINE', 'SaleType', 'fstrMachinName', 'fstrGX',
        'DEPARTMENT', 'Department', 'DeptName', 'fstrDepart',
        'POSITION', 'Zwb', 'ZwName', 'FstrZw');
