-- The lines of an audited 成品入库单 (ProductIWMaster) stay as its audit booked them: a row of ProductIWDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (ProductIWDetail_AuditedLines, bill_lines_guard).
create trigger ProductIWDetail_AuditedLines before insert or update or delete on ProductIWDetail
    for each row execute function ProductIWDetail_AuditedLines();
