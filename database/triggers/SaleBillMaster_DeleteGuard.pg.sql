-- An invoice a receipt names cannot be deleted: the delete raises "已被收款单调用,不好删除".
create trigger SaleBillMaster_DeleteGuard before delete on SaleBillMaster
    for each row execute function sale_document_delete_guard('SSD');
