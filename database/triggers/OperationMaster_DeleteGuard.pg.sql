-- A sales order a job ticket names cannot be deleted: the delete raises "已被工单调用,不好删除".
create trigger OperationMaster_DeleteGuard before delete on OperationMaster
    for each row execute function sale_document_delete_guard('YWD');
