-- The lines of an audited 销售发票 (SaleBillMaster) stay as its audit booked them: a row of SaleBillDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (SaleBillDetail_AuditedLines, bill_lines_guard).
create trigger SaleBillDetail_AuditedLines before insert or update or delete on SaleBillDetail
    for each row execute function SaleBillDetail_AuditedLines();
