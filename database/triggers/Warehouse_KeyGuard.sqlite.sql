-- The code of a row in Warehouse stays while anything names it, as the row does
-- (Warehouse_DeleteGuard, the same uses, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger Warehouse_KeyGuard after update of WhCode on Warehouse
when trim(coalesce(old.WhCode, '')) <> trim(coalesce(new.WhCode, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[WAREHOUSE_IN_USE] 仓库:' || trim(old.WhCode) || '已被使用,不能修改代码,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_WAREHOUSE u
     where u.code = trim(old.WhCode)
     order by u.ord
     limit 1;
end;
