-- A sales order a job ticket or a delivery note names cannot be deleted: the delete raises
-- "已被工单调用,不好删除" ("已被送货单调用,不好删除").
create trigger OperationMaster_DeleteGuard before delete on OperationMaster
    for each row execute function sale_document_delete_guard('YWD');
