-- The lines of an audited 报价单 (BGJMaster) stay as its audit booked them: a row of BGJDetail
-- under an audited header is not changed off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger BGJDetail_AuditedLinesEdit before update on BGJDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 报价单:' || trim(h.BGJ) || '已审核,不能修改明细')
      from BGJMaster h
     where h.BGJ in (old.BGJ, trim(old.BGJ)) and coalesce(h.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BILL_LINES_AUDITED] 报价单:' || trim(h.BGJ) || '已审核,不能修改明细')
      from BGJMaster h
     where h.BGJ in (new.BGJ, trim(new.BGJ)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
