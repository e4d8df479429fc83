-- The lines of an audited 收款单 (SaleSettleMaster) stay as its audit booked them: a row of SaleSettleDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (SaleSettleDetail_AuditedLines, bill_lines_guard).
create trigger SaleSettleDetail_AuditedLines before insert or update or delete on SaleSettleDetail
    for each row execute function SaleSettleDetail_AuditedLines();
