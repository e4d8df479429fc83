-- The lines of an audited 销售订单 (OperationMaster) stay as its audit booked them: a row of Sale_YWDGx
-- under an audited header is neither added, changed nor deleted off the audit road
-- (Sale_YWDGx_AuditedLines, bill_lines_guard).
create trigger Sale_YWDGx_AuditedLines before insert or update or delete on Sale_YWDGx
    for each row execute function Sale_YWDGx_AuditedLines();
