-- The code of a row in Base_CpName stays while anything names it, as the row does
-- (Base_CpName_DeleteGuard, the same checks, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger Base_CpName_KeyGuard after update of fstrCpid on Base_CpName
when trim(coalesce(old.fstrCpid, '')) <> trim(coalesce(new.fstrCpid, ''))
begin
    select raise(abort, '[PRODUCT_IN_USE] 产品已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_PRODUCT u where u.code = trim(old.fstrCpid));
end;
