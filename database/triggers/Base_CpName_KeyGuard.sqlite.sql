-- The code of a row in Base_CpName stays while anything names it, as the row does
-- (Base_CpName_DeleteGuard, the same uses, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger Base_CpName_KeyGuard after update of fstrCpid on Base_CpName
when trim(coalesce(old.fstrCpid, '')) <> trim(coalesce(new.fstrCpid, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[PRODUCT_IN_USE] 产品:' || trim(old.fstrCpid) || '已被使用,不能修改代码,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_PRODUCT u
     where u.code = trim(old.fstrCpid)
     order by u.ord
     limit 1;
end;
