-- The rows of YsYfAdjust are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger YsYfAdjust_NoTruncate before truncate on YsYfAdjust
    for each statement execute function guarded_table_truncate_refusal();
