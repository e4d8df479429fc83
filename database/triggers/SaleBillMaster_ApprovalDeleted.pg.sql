-- A bill deleted while its approval runs or stands takes its requests with it (approval_bill_row_deleted).
create trigger SaleBillMaster_ApprovalDeleted after delete on SaleBillMaster
    for each row execute function approval_bill_row_deleted('SSD');
