-- The lines of an audited 成品盘点单 (Kcgl_CpPDMaster) stay as its audit booked them: a row of Kcgl_CpPDDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (Kcgl_CpPDDetail_AuditedLines, bill_lines_guard).
create trigger Kcgl_CpPDDetail_AuditedLines before insert or update or delete on Kcgl_CpPDDetail
    for each row execute function Kcgl_CpPDDetail_AuditedLines();
