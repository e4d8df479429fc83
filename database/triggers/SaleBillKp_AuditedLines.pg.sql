-- The lines of an audited 销售发票 (SaleBillMaster) stay as its audit booked them: a row of SaleBillKp
-- under an audited header is neither added, changed nor deleted off the audit road
-- (SaleBillKp_AuditedLines, bill_lines_guard).
create trigger SaleBillKp_AuditedLines before insert or update or delete on SaleBillKp
    for each row execute function SaleBillKp_AuditedLines();
