-- The lines of an audited 转账单 (CwTran), 收款单 (SaleSettleMaster) or 付款单 (StockSettleMaster) stay as its audit booked them: a row of WasteBook
-- under an audited header is neither added, changed nor deleted off the audit road
-- (WasteBook_AuditedLines, bill_lines_guard).
create trigger WasteBook_AuditedLines before insert or update or delete on WasteBook
    for each row execute function WasteBook_AuditedLines();
