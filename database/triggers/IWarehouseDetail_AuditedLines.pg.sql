-- The lines of an audited 入库单 (IWarehouseMaster) stay as its audit booked them: a row of IWarehouseDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (IWarehouseDetail_AuditedLines, bill_lines_guard).
create trigger IWarehouseDetail_AuditedLines before insert or update or delete on IWarehouseDetail
    for each row execute function IWarehouseDetail_AuditedLines();
