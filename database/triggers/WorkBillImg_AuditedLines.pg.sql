-- The lines of an audited 工单 (WorkBillMaster) stay as its audit booked them: a row of WorkBillImg
-- under an audited header is neither added, changed nor deleted off the audit road
-- (WorkBillImg_AuditedLines, bill_lines_guard).
create trigger WorkBillImg_AuditedLines before insert or update or delete on WorkBillImg
    for each row execute function WorkBillImg_AuditedLines();
