-- An audited delivery note cannot be deleted, nor one an invoice, a receipt (or a receipt's
-- advance line matched to it), a return or a vehicle dispatch note names: the delete raises
-- "已被销售发票调用,不好删除" (收款单, 退货单, 派车单).
create trigger OWarehouseMaster_DeleteGuard before delete on OWarehouseMaster
    for each row execute function sale_document_delete_guard('CKD');
