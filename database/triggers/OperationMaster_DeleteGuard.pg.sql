-- An audited sales order cannot be deleted, nor one a job ticket (a product line or the header),
-- a delivery note or a return's header names: the delete raises "已被工单调用,不好删除"
-- ("已被送货单调用,不好删除", "已被退货单调用,不好删除").
create trigger OperationMaster_DeleteGuard before delete on OperationMaster
    for each row execute function sale_document_delete_guard('YWD');
