-- The rows of supplysort are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger supplysort_NoTruncate before truncate on supplysort
    for each statement execute function guarded_table_truncate_refusal();
