-- An audited purchase return cannot be deleted: the delete raises "单据:" + number + "审核后不能删除"
-- (audited_bill_delete_refusal).
create trigger REIWarehouseMaster_DeleteGuard before delete on REIWarehouseMaster
    for each row execute function audited_bill_delete_guard('RIW');
