-- The code of a row in Supply stays while anything names it, as the row does (Supply_DeleteGuard,
-- the same uses, on the old value): a use would go on naming a record that is gone. Checked once
-- the row has changed, so a use by name, which the new code still reaches, does not hold it.
create trigger Supply_KeyGuard after update of fstrSupplyID on Supply
when trim(coalesce(old.fstrSupplyID, '')) <> trim(coalesce(new.fstrSupplyID, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[SUPPLIER_IN_USE] 供应商:' || trim(old.fstrSupplyID) || '已被使用,不能修改代码,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_SUPPLIER u
     where u.code = trim(old.fstrSupplyID)
     order by u.ord
     limit 1;
end;
