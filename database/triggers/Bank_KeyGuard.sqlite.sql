-- The code of a row in Bank stays while anything names it, as the row does (Bank_DeleteGuard, the
-- same checks, on the old value): a use would go on naming a record that is gone. Checked once the
-- row has changed, so a use by name, which the new code still reaches, does not hold it.
create trigger Bank_KeyGuard after update of BankName on Bank
when trim(coalesce(old.BankName, '')) <> trim(coalesce(new.BankName, ''))
begin
    select raise(abort, '[BANK_IN_USE] 银行已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_BANK u where u.code = trim(old.BankName));
end;
