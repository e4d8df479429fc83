-- The lines of an audited 销售订单 (OperationMaster) stay as its audit booked them: a row of OperationDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (OperationDetail_AuditedLines, bill_lines_guard).
create trigger OperationDetail_AuditedLines before insert or update or delete on OperationDetail
    for each row execute function OperationDetail_AuditedLines();
