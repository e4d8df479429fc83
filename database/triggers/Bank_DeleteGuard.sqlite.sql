-- A bank account the journal or transfers name cannot be deleted: the delete raises "银行已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind BANK).
create trigger Bank_DeleteGuard before delete on Bank
begin
    select raise(abort, '[BANK_IN_USE] 银行已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_BANK u where u.code = trim(old.BankName));
end;
