-- A department staff, approval models or fee sharing name cannot be deleted: the delete raises "部门已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind DEPARTMENT).
create trigger Department_DeleteGuard before delete on Department
begin
    select raise(abort, '[DEPARTMENT_IN_USE] 部门已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_DEPARTMENT u where u.code = trim(old.DeptName));
end;
