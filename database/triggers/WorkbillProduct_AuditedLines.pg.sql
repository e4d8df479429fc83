-- The lines of an audited 工单 (WorkBillMaster) stay as its audit booked them: a row of WorkbillProduct
-- under an audited header is neither added, changed nor deleted off the audit road
-- (WorkbillProduct_AuditedLines, bill_lines_guard).
create trigger WorkbillProduct_AuditedLines before insert or update or delete on WorkbillProduct
    for each row execute function WorkbillProduct_AuditedLines();
