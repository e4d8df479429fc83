-- The rows of Dminfo are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Dminfo_NoTruncate before truncate on Dminfo
    for each statement execute function guarded_table_truncate_refusal();
