-- A payment whose advance another payment's line takes from cannot be deleted: the delete raises
-- "已被付款单调用,不好删除".
create trigger StockSettleMaster_DeleteGuard before delete on StockSettleMaster
    for each row execute function purchase_stores_delete_guard('FKD');
