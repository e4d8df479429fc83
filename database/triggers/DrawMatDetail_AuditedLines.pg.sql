-- The lines of an audited 领料单 (DrawMatMaster) stay as its audit booked them: a row of DrawMatDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (DrawMatDetail_AuditedLines, bill_lines_guard).
create trigger DrawMatDetail_AuditedLines before insert or update or delete on DrawMatDetail
    for each row execute function DrawMatDetail_AuditedLines();
