-- The lines of an audited 报价单 (BGJMaster) stay as its audit booked them: a row of BJDYqGx
-- under an audited header is neither added, changed nor deleted off the audit road
-- (BJDYqGx_AuditedLines, bill_lines_guard).
create trigger BJDYqGx_AuditedLines before insert or update or delete on BJDYqGx
    for each row execute function BJDYqGx_AuditedLines();
