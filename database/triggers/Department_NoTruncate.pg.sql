-- The rows of Department are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Department_NoTruncate before truncate on Department
    for each statement execute function guarded_table_truncate_refusal();
