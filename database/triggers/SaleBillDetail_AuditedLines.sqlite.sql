-- The lines of an audited 销售发票 (SaleBillMaster) stay as its audit booked them: a row of SaleBillDetail
-- under an audited header is not added off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger SaleBillDetail_AuditedLines before insert on SaleBillDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 销售发票:' || trim(h.SSD) || '已审核,不能增加明细')
      from SaleBillMaster h
     where h.SSD in (new.ssd, trim(new.ssd)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
