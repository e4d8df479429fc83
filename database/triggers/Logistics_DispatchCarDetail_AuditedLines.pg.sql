-- The lines of an audited 派车单 (Logistics_DispatchCarMaster) stay as its audit booked them: a row of Logistics_DispatchCarDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (Logistics_DispatchCarDetail_AuditedLines, bill_lines_guard).
create trigger Logistics_DispatchCarDetail_AuditedLines before insert or update or delete on Logistics_DispatchCarDetail
    for each row execute function Logistics_DispatchCarDetail_AuditedLines();
