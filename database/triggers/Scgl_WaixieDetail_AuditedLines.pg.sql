-- The lines of an audited 发外加工单 (Scgl_WaixieMaster) stay as its audit booked them: a row of Scgl_WaixieDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (Scgl_WaixieDetail_AuditedLines, bill_lines_guard).
create trigger Scgl_WaixieDetail_AuditedLines before insert or update or delete on Scgl_WaixieDetail
    for each row execute function Scgl_WaixieDetail_AuditedLines();
