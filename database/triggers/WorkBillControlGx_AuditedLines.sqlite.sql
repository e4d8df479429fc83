-- The lines of an audited 工单 (WorkBillMaster) stay as its audit booked them: a row of WorkBillControlGx
-- under an audited header is not added off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger WorkBillControlGx_AuditedLines before insert on WorkBillControlGx
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 工单:' || trim(h.GZD) || '已审核,不能增加明细')
      from WorkBillMaster h
     where h.GZD in (new.GZD, trim(new.GZD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
