-- The lines of an audited 工单 (WorkBillMaster) stay as its audit booked them: a row of WorkBillControlGx
-- under an audited header is neither added, changed nor deleted off the audit road
-- (WorkBillControlGx_AuditedLines, bill_lines_guard).
create trigger WorkBillControlGx_AuditedLines before insert or update or delete on WorkBillControlGx
    for each row execute function WorkBillControlGx_AuditedLines();
