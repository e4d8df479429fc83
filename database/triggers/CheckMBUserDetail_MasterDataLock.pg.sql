-- The master records a row of CheckMBUserDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger CheckMBUserDetail_MasterDataLock before insert or update of FstrDepartMent on CheckMBUserDetail
    for each row execute function master_data_use_lock(
        'DEPARTMENT', 'Department', 'DeptName', 'FstrDepartMent');
