-- The lines of an audited 成品入库单 (ProductIWMaster) stay as its audit booked them: a row of ProductIWDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (bill_lines_guard).
create trigger ProductIWDetail_AuditedLines before insert or update or delete on ProductIWDetail
    for each row execute function bill_lines_guard('ProductIWMaster', 'PKD', 'PKD');
