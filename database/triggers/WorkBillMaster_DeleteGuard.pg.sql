-- An audited job ticket (finished) cannot be deleted ("单据:" + number + "审核后不能删除"), nor one
-- that deliveries, reported output or other follow-ups name (job_ticket_delete_guard).
create trigger WorkBillMaster_DeleteGuard before delete on WorkBillMaster
    for each row execute function job_ticket_delete_guard();
