-- The code of a row in Department stays while anything names it, as the row does
-- (Department_DeleteGuard, the same uses, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger Department_KeyGuard after update of DeptName on Department
when trim(coalesce(old.DeptName, '')) <> trim(coalesce(new.DeptName, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[DEPARTMENT_IN_USE] 部门:' || trim(old.DeptName) || '已被使用,不能修改名称,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_DEPARTMENT u
     where u.code = trim(old.DeptName)
     order by u.ord
     limit 1;
end;
