-- The rows of BGJMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger BGJMaster_NoTruncate before truncate on BGJMaster
    for each statement execute function guarded_table_truncate_refusal();
