-- A bill deleted while its approval runs or stands takes its requests with it (approval_bill_row_deleted).
create trigger BGJMaster_ApprovalDeleted after delete on BGJMaster
    for each row execute function approval_bill_row_deleted('BGJ');
