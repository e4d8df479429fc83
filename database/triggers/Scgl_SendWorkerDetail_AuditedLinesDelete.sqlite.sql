-- The lines of an audited 派工单 (Scgl_SendWorkerMaster) stay as its audit booked them: a row of Scgl_SendWorkerDetail
-- under an audited header is not deleted off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger Scgl_SendWorkerDetail_AuditedLinesDelete before delete on Scgl_SendWorkerDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 派工单:' || trim(h.SWK) || '已审核,不能删除明细')
      from Scgl_SendWorkerMaster h
     where h.SWK in (old.SWK, trim(old.SWK)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
