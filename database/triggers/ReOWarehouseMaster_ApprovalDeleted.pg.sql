-- A bill deleted while its approval runs or stands takes its requests with it (approval_bill_row_deleted).
create trigger ReOWarehouseMaster_ApprovalDeleted after delete on ReOWarehouseMaster
    for each row execute function approval_bill_row_deleted('ROW');
