-- The code of a row in Supply stays while anything names it, as the row does (Supply_DeleteGuard,
-- the same checks, on the old value): a use would go on naming a record that is gone. Checked once
-- the row has changed, so a use by name, which the new code still reaches, does not hold it.
create trigger Supply_KeyGuard after update of fstrSupplyID on Supply
when trim(coalesce(old.fstrSupplyID, '')) <> trim(coalesce(new.fstrSupplyID, ''))
begin
    select raise(abort, '[SUPPLIER_IN_USE] 供应商已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_SUPPLIER u where u.code = trim(old.fstrSupplyID));
end;
