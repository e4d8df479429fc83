-- A quotation an order names cannot be deleted: the delete raises "已被订单调用,不好删除".
create trigger BGJMaster_DeleteGuard before delete on BGJMaster
    for each row execute function sale_document_delete_guard('BGJ');
