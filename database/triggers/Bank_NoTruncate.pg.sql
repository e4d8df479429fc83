-- The rows of Bank are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Bank_NoTruncate before truncate on Bank
    for each statement execute function guarded_table_truncate_refusal();
