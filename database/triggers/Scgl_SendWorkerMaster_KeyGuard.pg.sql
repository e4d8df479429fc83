-- The number of a bill in Scgl_SendWorkerMaster stays while the bill is audited or a follow-up
-- names it, as the bill does (Scgl_SendWorkerMaster_DeleteGuard, the same function): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger Scgl_SendWorkerMaster_KeyGuard after update of SWK on Scgl_SendWorkerMaster
    for each row when (trim(coalesce(old.SWK, '')) is distinct from trim(coalesce(new.SWK, '')))
    execute function audited_bill_delete_guard('SWK');
