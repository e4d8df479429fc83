-- The lines of an audited 付款单 (StockSettleMaster) stay as its audit booked them: a row of StockSettleDetail
-- under an audited header is not changed off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger StockSettleDetail_AuditedLinesEdit before update on StockSettleDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 付款单:' || trim(h.FKD) || '已审核,不能修改明细')
      from StockSettleMaster h
     where h.FKD in (old.FKD, trim(old.FKD)) and coalesce(h.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BILL_LINES_AUDITED] 付款单:' || trim(h.FKD) || '已审核,不能修改明细')
      from StockSettleMaster h
     where h.FKD in (new.FKD, trim(new.FKD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
