-- The lines of an audited 成品报废单 (Kcgl_CpbfMaster) stay as its audit booked them: a row of Kcgl_CpbfDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (Kcgl_CpbfDetail_AuditedLines, bill_lines_guard).
create trigger Kcgl_CpbfDetail_AuditedLines before insert or update or delete on Kcgl_CpbfDetail
    for each row execute function Kcgl_CpbfDetail_AuditedLines();
