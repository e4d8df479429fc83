-- The lines of an audited 收款单 (SaleSettleMaster) stay as its audit booked them: a row of SaleSettleDetail
-- under an audited header is not changed off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger SaleSettleDetail_AuditedLinesEdit before update on SaleSettleDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 收款单:' || trim(h.SKD) || '已审核,不能修改明细')
      from SaleSettleMaster h
     where h.SKD in (old.SKD, trim(old.SKD)) and coalesce(h.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BILL_LINES_AUDITED] 收款单:' || trim(h.SKD) || '已审核,不能修改明细')
      from SaleSettleMaster h
     where h.SKD in (new.SKD, trim(new.SKD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
