-- The lines of an audited 采购发票 (Cggl_CgglFareMaster) stay as its audit booked them: a row of Cggl_CgglFareDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (Cggl_CgglFareDetail_AuditedLines, bill_lines_guard).
create trigger Cggl_CgglFareDetail_AuditedLines before insert or update or delete on Cggl_CgglFareDetail
    for each row execute function Cggl_CgglFareDetail_AuditedLines();
