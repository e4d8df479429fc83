-- The lines of an audited 报价单 (BGJMaster) stay as its audit booked them: a row of BJDControlGx
-- under an audited header is neither added, changed nor deleted off the audit road
-- (BJDControlGx_AuditedLines, bill_lines_guard).
create trigger BJDControlGx_AuditedLines before insert or update or delete on BJDControlGx
    for each row execute function BJDControlGx_AuditedLines();
