-- An audited finished-goods count cannot be deleted: the delete raises "单据:" + number + "审核后不能删除"
-- (audited_bill_delete_refusal).
create trigger Kcgl_CpPDMaster_DeleteGuard before delete on Kcgl_CpPDMaster
    for each row execute function audited_bill_delete_guard('CCP');
