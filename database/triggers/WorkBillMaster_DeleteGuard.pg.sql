-- An audited job ticket (finished) cannot be deleted: the delete raises "单据:" + number + "审核后不能删除"
-- (audited_bill_delete_refusal).
create trigger WorkBillMaster_DeleteGuard before delete on WorkBillMaster
    for each row execute function audited_bill_delete_guard('GZD');
