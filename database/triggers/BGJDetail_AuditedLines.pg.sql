-- The lines of an audited 报价单 (BGJMaster) stay as its audit booked them: a row of BGJDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (BGJDetail_AuditedLines, bill_lines_guard).
create trigger BGJDetail_AuditedLines before insert or update or delete on BGJDetail
    for each row execute function BGJDetail_AuditedLines();
