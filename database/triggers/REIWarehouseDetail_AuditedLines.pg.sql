-- The lines of an audited 采购退货单 (REIWarehouseMaster) stay as its audit booked them: a row of REIWarehouseDetail
-- under an audited header is neither added, changed nor deleted off the audit road
-- (REIWarehouseDetail_AuditedLines, bill_lines_guard).
create trigger REIWarehouseDetail_AuditedLines before insert or update or delete on REIWarehouseDetail
    for each row execute function REIWarehouseDetail_AuditedLines();
