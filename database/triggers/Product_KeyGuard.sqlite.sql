-- The code of a row in Product stays while anything names it, as the row does
-- (Product_DeleteGuard, the same checks, on the old value): a use would go on naming a record that
-- is gone. Checked once the row has changed, so a use by name, which the new code still reaches,
-- does not hold it.
create trigger Product_KeyGuard after update of fstrProductID on Product
when trim(coalesce(old.fstrProductID, '')) <> trim(coalesce(new.fstrProductID, ''))
begin
    select raise(abort, '[MATERIAL_IN_USE] 物料已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_MATERIAL u where u.code = trim(old.fstrProductID));
end;
