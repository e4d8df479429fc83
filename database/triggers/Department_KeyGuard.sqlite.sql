-- The code of a row in Department stays while anything names it, as the row does
-- (Department_DeleteGuard, the same checks, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger Department_KeyGuard after update of DeptName on Department
when trim(coalesce(old.DeptName, '')) <> trim(coalesce(new.DeptName, ''))
begin
    select raise(abort, '[DEPARTMENT_IN_USE] 部门已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_DEPARTMENT u where u.code = trim(old.DeptName));
end;
