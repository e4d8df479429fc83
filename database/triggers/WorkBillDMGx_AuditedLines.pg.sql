-- The lines of an audited 工单 (WorkBillMaster) stay as its audit booked them: a row of WorkBillDMGx
-- under an audited header is neither added, changed nor deleted off the audit road
-- (WorkBillDMGx_AuditedLines, bill_lines_guard).
create trigger WorkBillDMGx_AuditedLines before insert or update or delete on WorkBillDMGx
    for each row execute function WorkBillDMGx_AuditedLines();
