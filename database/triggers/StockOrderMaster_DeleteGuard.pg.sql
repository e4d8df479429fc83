-- A purchase order a receipt names cannot be deleted: the delete raises "已生成相对应的入库单,无法删除!".
create trigger StockOrderMaster_DeleteGuard before delete on StockOrderMaster
    for each row execute function purchase_stores_delete_guard('SOD');
