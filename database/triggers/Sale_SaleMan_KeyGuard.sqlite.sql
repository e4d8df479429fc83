-- The code of a row in Sale_SaleMan stays while anything names it, as the row does
-- (Sale_SaleMan_DeleteGuard, the same uses, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger Sale_SaleMan_KeyGuard after update of fstrManCode on Sale_SaleMan
when trim(coalesce(old.fstrManCode, '')) <> trim(coalesce(new.fstrManCode, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[SALESMAN_IN_USE] 销售人员:' || trim(old.fstrManCode) || '已被使用,不能修改代码,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_SALESMAN u
     where u.code = trim(old.fstrManCode)
     order by u.ord
     limit 1;
end;
