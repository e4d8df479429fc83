-- An audited quotation cannot be deleted, nor one an order names (a line, or a process row of its
-- content): the delete raises "已被订单调用,不好删除".
create trigger BGJMaster_DeleteGuard before delete on BGJMaster
    for each row execute function sale_document_delete_guard('BGJ');
