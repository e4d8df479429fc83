-- The rows of Zwb are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Zwb_NoTruncate before truncate on Zwb
    for each statement execute function guarded_table_truncate_refusal();
