-- The lines of an audited 工单 (WorkBillMaster) stay as its audit booked them: a row of WorkBillDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (WorkBillDetail_AuditedLines, bill_lines_guard).
create trigger WorkBillDetail_AuditedLines before insert or update or delete on WorkBillDetail
    for each row execute function WorkBillDetail_AuditedLines();
