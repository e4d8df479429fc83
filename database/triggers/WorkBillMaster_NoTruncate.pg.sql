-- The rows of WorkBillMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger WorkBillMaster_NoTruncate before truncate on WorkBillMaster
    for each statement execute function guarded_table_truncate_refusal();
