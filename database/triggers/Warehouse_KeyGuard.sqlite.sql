-- The code of a row in Warehouse stays while anything names it, as the row does
-- (Warehouse_DeleteGuard, the same checks, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger Warehouse_KeyGuard after update of WhCode on Warehouse
when trim(coalesce(old.WhCode, '')) <> trim(coalesce(new.WhCode, ''))
begin
    select raise(abort, '[WAREHOUSE_IN_USE] 仓库已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_WAREHOUSE u where u.code = trim(old.WhCode));
end;
