-- The lines of an audited 销售发票 (SaleBillMaster) stay as its audit booked them: a row of SaleBillKp
-- under an audited header is not changed off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger SaleBillKp_AuditedLinesEdit before update on SaleBillKp
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 销售发票:' || trim(h.SSD) || '已审核,不能修改明细')
      from SaleBillMaster h
     where h.SSD in (old.SSD, trim(old.SSD)) and coalesce(h.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BILL_LINES_AUDITED] 销售发票:' || trim(h.SSD) || '已审核,不能修改明细')
      from SaleBillMaster h
     where h.SSD in (new.SSD, trim(new.SSD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
