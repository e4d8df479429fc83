-- The lines of an audited 派车单 (Logistics_DispatchCarMaster) stay as its audit booked them: a row of Logistics_DispatchCarDetail
-- under an audited header is not changed off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger Logistics_DispatchCarDetail_AuditedLinesEdit before update on Logistics_DispatchCarDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 派车单:' || trim(h.LDC) || '已审核,不能修改明细')
      from Logistics_DispatchCarMaster h
     where h.LDC in (old.LDC, trim(old.LDC)) and coalesce(h.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BILL_LINES_AUDITED] 派车单:' || trim(h.LDC) || '已审核,不能修改明细')
      from Logistics_DispatchCarMaster h
     where h.LDC in (new.LDC, trim(new.LDC)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
