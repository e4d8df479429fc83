-- The number of a bill in Scgl_SendWorkerMaster stays while the bill is audited or a follow-up
-- names it, as the bill does (Scgl_SendWorkerMaster_DeleteGuard, the same checks, on the old
-- value): the follow-up would go on naming a bill that is gone, and an audited bill's movements
-- and postings a number that no bill bears.
create trigger Scgl_SendWorkerMaster_KeyGuard after update of SWK on Scgl_SendWorkerMaster
when trim(coalesce(old.SWK, '')) <> trim(coalesce(new.SWK, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 派工单:' || trim(old.SWK) || '审核后不能修改单号');
end;
