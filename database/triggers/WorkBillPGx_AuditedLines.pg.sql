-- The lines of an audited 工单 (WorkBillMaster) stay as its audit booked them: a row of WorkBillPGx
-- under an audited header is neither added, changed nor deleted off the audit road
-- (WorkBillPGx_AuditedLines, bill_lines_guard).
create trigger WorkBillPGx_AuditedLines before insert or update or delete on WorkBillPGx
    for each row execute function WorkBillPGx_AuditedLines();
