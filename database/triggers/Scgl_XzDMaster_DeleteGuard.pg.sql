-- An audited inside-cooperation note cannot be deleted: the delete raises "单据:" + number + "审核后不能删除"
-- (audited_bill_delete_refusal).
create trigger Scgl_XzDMaster_DeleteGuard before delete on Scgl_XzDMaster
    for each row execute function audited_bill_delete_guard('XZD');
