-- The master records a row of ApportionDep names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger ApportionDep_MasterDataLock before insert or update of fstrDepartName on ApportionDep
    for each row execute function master_data_use_lock(
        'DEPARTMENT', 'Department', 'DeptName', 'fstrDepartName');
