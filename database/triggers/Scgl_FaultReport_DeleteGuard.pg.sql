-- An audited quality accident report cannot be deleted: the delete raises "单据:" + number + "审核后不能删除"
-- (audited_bill_delete_refusal).
create trigger Scgl_FaultReport_DeleteGuard before delete on Scgl_FaultReport
    for each row execute function audited_bill_delete_guard('FRN');
