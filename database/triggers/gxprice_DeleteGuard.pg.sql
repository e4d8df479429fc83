-- A priced process item a quotation, order or job ticket names cannot be deleted: the delete raises "工序已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind PROCESS).
create trigger gxprice_DeleteGuard before delete on gxprice
    for each row execute function master_data_delete_guard('PROCESS', 'fstrGxName2');
