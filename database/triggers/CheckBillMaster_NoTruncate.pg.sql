-- The rows of CheckBillMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger CheckBillMaster_NoTruncate before truncate on CheckBillMaster
    for each statement execute function guarded_table_truncate_refusal();
