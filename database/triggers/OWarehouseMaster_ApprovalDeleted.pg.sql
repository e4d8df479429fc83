-- A bill deleted while its approval runs or stands takes its requests with it (approval_bill_row_deleted).
create trigger OWarehouseMaster_ApprovalDeleted after delete on OWarehouseMaster
    for each row execute function approval_bill_row_deleted('CKD');
