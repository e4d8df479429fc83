-- A warehouse stock bills, their lines or the stock ledger name cannot be deleted: the delete raises "仓库已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind WAREHOUSE).
create trigger Warehouse_DeleteGuard before delete on Warehouse
begin
    select raise(abort, '[WAREHOUSE_IN_USE] 仓库已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_WAREHOUSE u where u.code = trim(old.WhCode));
end;
