-- The lines of an audited 送货单 (OWarehouseMaster) stay as its audit booked them: a row of OWarehouseDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (OWarehouseDetail_AuditedLines, bill_lines_guard).
create trigger OWarehouseDetail_AuditedLines before insert or update or delete on OWarehouseDetail
    for each row execute function OWarehouseDetail_AuditedLines();
