-- A salesman customers are served by cannot be deleted: the delete raises "销售人员已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind SALESMAN).
create trigger Sale_SaleMan_DeleteGuard before delete on Sale_SaleMan
begin
    select raise(abort, '[SALESMAN_IN_USE] 销售人员已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_SALESMAN u where u.code = trim(old.fstrManCode));
end;
