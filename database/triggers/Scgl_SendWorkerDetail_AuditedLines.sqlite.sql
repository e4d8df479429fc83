-- The lines of an audited 派工单 (Scgl_SendWorkerMaster) stay as its audit booked them: a row of Scgl_SendWorkerDetail
-- under an audited header is not added off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger Scgl_SendWorkerDetail_AuditedLines before insert on Scgl_SendWorkerDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 派工单:' || trim(h.SWK) || '已审核,不能增加明细')
      from Scgl_SendWorkerMaster h
     where h.SWK in (new.SWK, trim(new.SWK)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
