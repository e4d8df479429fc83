-- The lines of an audited 退货单 (ReOWarehouseMaster) stay as its audit booked them: a row of ReOWarehouseDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (bill_lines_guard).
create trigger ReOWarehouseDetail_AuditedLines before insert or update or delete on ReOWarehouseDetail
    for each row execute function bill_lines_guard('ReOWarehouseMaster', 'ROW', 'ROW');
