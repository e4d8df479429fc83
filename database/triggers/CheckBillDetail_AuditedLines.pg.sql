-- The lines of an audited 盘点单 (CheckBillMaster) stay as its audit booked them: a row of CheckBillDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (CheckBillDetail_AuditedLines, bill_lines_guard).
create trigger CheckBillDetail_AuditedLines before insert or update or delete on CheckBillDetail
    for each row execute function CheckBillDetail_AuditedLines();
