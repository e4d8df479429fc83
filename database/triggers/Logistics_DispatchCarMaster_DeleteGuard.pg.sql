-- An audited vehicle dispatch note cannot be deleted: the delete raises "单据:" + number + "审核后不能删除"
-- (audited_bill_delete_refusal).
create trigger Logistics_DispatchCarMaster_DeleteGuard before delete on Logistics_DispatchCarMaster
    for each row execute function audited_bill_delete_guard('LDC');
