-- An audited sales return cannot be deleted: the delete raises "单据:" + number + "审核后不能删除"
-- (audited_bill_delete_refusal).
create trigger ReOWarehouseMaster_DeleteGuard before delete on ReOWarehouseMaster
    for each row execute function audited_bill_delete_guard('ROW');
