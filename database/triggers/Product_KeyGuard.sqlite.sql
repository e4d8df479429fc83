-- The code of a row in Product stays while anything names it, as the row does
-- (Product_DeleteGuard, the same uses, on the old value): a use would go on naming a record that
-- is gone. Checked once the row has changed, so a use by name, which the new code still reaches,
-- does not hold it.
create trigger Product_KeyGuard after update of fstrProductID on Product
when trim(coalesce(old.fstrProductID, '')) <> trim(coalesce(new.fstrProductID, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[MATERIAL_IN_USE] 物料:' || trim(old.fstrProductID) || '已被使用,不能修改代码,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_MATERIAL u
     where u.code = trim(old.fstrProductID)
     order by u.ord
     limit 1;
end;
