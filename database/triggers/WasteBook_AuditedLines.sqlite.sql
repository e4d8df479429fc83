-- The lines of an audited 转账单 (CwTran), 收款单 (SaleSettleMaster) or 付款单 (StockSettleMaster) stay as its audit booked them: a row of WasteBook
-- under an audited header is not added off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger WasteBook_AuditedLines before insert on WasteBook
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 转账单:' || trim(h.CTD) || '已审核,不能增加明细')
      from CwTran h
     where h.CTD in (new.BillNo, trim(new.BillNo)) and coalesce(h.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BILL_LINES_AUDITED] 收款单:' || trim(h.SKD) || '已审核,不能增加明细')
      from SaleSettleMaster h
     where h.SKD in (new.BillNo, trim(new.BillNo)) and coalesce(h.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BILL_LINES_AUDITED] 付款单:' || trim(h.FKD) || '已审核,不能增加明细')
      from StockSettleMaster h
     where h.FKD in (new.BillNo, trim(new.BillNo)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
