-- A priced process item a quotation, order or job ticket names cannot be deleted: the delete raises "工序已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind PROCESS).
create trigger gxprice_DeleteGuard before delete on gxprice
begin
    select raise(abort, '[PROCESS_IN_USE] 工序已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_PROCESS u where u.code = trim(old.fstrGxName2));
end;
