-- A department staff, approval models or fee sharing name cannot be deleted: the delete raises "部门已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind DEPARTMENT).
create trigger Department_DeleteGuard before delete on Department
    for each row execute function master_data_delete_guard('DEPARTMENT', 'DeptName');
