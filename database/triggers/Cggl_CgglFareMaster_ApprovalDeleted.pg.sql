-- A bill deleted while its approval runs or stands takes its requests with it (approval_bill_row_deleted).
create trigger Cggl_CgglFareMaster_ApprovalDeleted after delete on Cggl_CgglFareMaster
    for each row execute function approval_bill_row_deleted('CFD');
