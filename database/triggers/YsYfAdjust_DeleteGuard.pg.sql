-- An audited adjustment cannot be deleted: the delete raises "单据:" + number + "审核后不能删除".
create trigger YsYfAdjust_DeleteGuard before delete on YsYfAdjust
    for each row execute function cwgl_single_bill_delete_guard('TJD');
