-- A receipt (purchase or outsourcing) a purchase invoice, a payment or a purchase return names
-- cannot be deleted: the delete raises "已被采购发票调用,不好删除" (付款单, 退货单).
create trigger IWarehouseMaster_DeleteGuard before delete on IWarehouseMaster
    for each row execute function purchase_stores_delete_guard('RKD');
