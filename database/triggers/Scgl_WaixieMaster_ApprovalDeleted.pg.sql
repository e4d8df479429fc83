-- A bill deleted while its approval runs or stands takes its requests with it (approval_bill_row_deleted).
create trigger Scgl_WaixieMaster_ApprovalDeleted after delete on Scgl_WaixieMaster
    for each row execute function approval_bill_row_deleted('WXD');
