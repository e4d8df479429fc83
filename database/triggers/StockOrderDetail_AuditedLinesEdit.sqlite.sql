-- The lines of an audited 采购订单 (StockOrderMaster) stay as its audit booked them: a row of StockOrderDetail
-- under an audited header is not changed off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger StockOrderDetail_AuditedLinesEdit before update on StockOrderDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 采购订单:' || trim(h.SOD) || '已审核,不能修改明细')
      from StockOrderMaster h
     where h.SOD in (old.SOD, trim(old.SOD)) and coalesce(h.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BILL_LINES_AUDITED] 采购订单:' || trim(h.SOD) || '已审核,不能修改明细')
      from StockOrderMaster h
     where h.SOD in (new.SOD, trim(new.SOD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
