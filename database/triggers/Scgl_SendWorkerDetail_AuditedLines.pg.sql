-- The lines of an audited 派工单 (Scgl_SendWorkerMaster) stay as its audit booked them: a row of Scgl_SendWorkerDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (Scgl_SendWorkerDetail_AuditedLines, bill_lines_guard).
create trigger Scgl_SendWorkerDetail_AuditedLines before insert or update or delete on Scgl_SendWorkerDetail
    for each row execute function Scgl_SendWorkerDetail_AuditedLines();
