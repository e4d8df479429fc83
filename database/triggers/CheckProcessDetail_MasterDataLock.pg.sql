-- The master records a row of CheckProcessDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger CheckProcessDetail_MasterDataLock before insert or update of FstrDepartment on CheckProcessDetail
    for each row execute function master_data_use_lock(
        'DEPARTMENT', 'Department', 'DeptName', 'FstrDepartment');
