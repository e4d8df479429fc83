-- The code of a row in Bank stays while anything names it, as the row does (Bank_DeleteGuard, the
-- same checks, on the old value): a use would go on naming a record that is gone. Checked once the
-- row has changed, so a use by name, which the new code still reaches, does not hold it.
create trigger Bank_KeyGuard after update of BankName on Bank
when trim(coalesce(old.BankName, '')) <> trim(coalesce(new.BankName, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[BANK_IN_USE] 银行:' || trim(old.BankName) || '已被使用,不能修改名称,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_BANK u
     where u.code = trim(old.BankName)
     order by u.ord
     limit 1;
end;
