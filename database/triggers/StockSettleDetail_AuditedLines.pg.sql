-- The lines of an audited 付款单 (StockSettleMaster) stay as its audit booked them: a row of StockSettleDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (StockSettleDetail_AuditedLines, bill_lines_guard).
create trigger StockSettleDetail_AuditedLines before insert or update or delete on StockSettleDetail
    for each row execute function StockSettleDetail_AuditedLines();
