-- A bill deleted while its approval runs or stands takes its requests with it (approval_bill_row_deleted).
create trigger DrawMatMaster_ApprovalDeleted after delete on DrawMatMaster
    for each row execute function approval_bill_row_deleted('LLD');
