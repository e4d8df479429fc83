-- The lines of an audited 退货单 (ReOWarehouseMaster) stay as its audit booked them: a row of ReOWarehouseDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (ReOWarehouseDetail_AuditedLines, bill_lines_guard).
create trigger ReOWarehouseDetail_AuditedLines before insert or update or delete on ReOWarehouseDetail
    for each row execute function ReOWarehouseDetail_AuditedLines();
