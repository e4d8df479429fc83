-- The lines of an audited 采购订单 (StockOrderMaster) stay as its audit booked them: a row of StockOrderDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (StockOrderDetail_AuditedLines, bill_lines_guard).
create trigger StockOrderDetail_AuditedLines before insert or update or delete on StockOrderDetail
    for each row execute function StockOrderDetail_AuditedLines();
