-- The lines of an audited 工单 (WorkBillMaster) stay as its audit booked them: a row of WorkbillGx
-- under an audited header is neither added, changed nor deleted off the audit road
-- (WorkbillGx_AuditedLines, bill_lines_guard).
create trigger WorkbillGx_AuditedLines before insert or update or delete on WorkbillGx
    for each row execute function WorkbillGx_AuditedLines();
