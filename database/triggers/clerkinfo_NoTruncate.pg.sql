-- The rows of clerkinfo are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger clerkinfo_NoTruncate before truncate on clerkinfo
    for each statement execute function guarded_table_truncate_refusal();
