-- A receipt whose advance a later receipt uses or a payment pays back cannot be deleted: the
-- delete raises "已被收款单调用,不好删除" ("已被付款单调用,不好删除").
create trigger SaleSettleMaster_DeleteGuard before delete on SaleSettleMaster
    for each row execute function sale_document_delete_guard('SKD');
