-- The code of a row in productsort stays while anything names it, as the row does
-- (productsort_DeleteGuard, the same uses, on the old value): a use would go on naming a record
-- that is gone. Checked once the row has changed, so a use by name, which the new code still
-- reaches, does not hold it.
create trigger productsort_KeyGuard after update of ProductSortID on productsort
when trim(coalesce(old.ProductSortID, '')) <> trim(coalesce(new.ProductSortID, ''))
begin
    -- The use of the lowest order, as the server names it; the text is the change's, not the delete's.
    select raise_refusal('[PRODUCTSORT_IN_USE] 物料分类:' || trim(old.ProductSortID) || '已被使用,不能修改代码,详情:'
                         || substr(u.message, instr(u.message, '详情:') + 3))
      from MasterDataUse_PRODUCTSORT u
     where u.code = trim(old.ProductSortID)
     order by u.ord
     limit 1;
end;
