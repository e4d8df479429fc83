-- An audited adjustment cannot be deleted: the delete raises "单据:" + number + "审核后不能删除"
-- (audited_bill_delete_refusal).
create trigger YsYfAdjust_DeleteGuard before delete on YsYfAdjust
    for each row execute function audited_bill_delete_guard('TJD');
