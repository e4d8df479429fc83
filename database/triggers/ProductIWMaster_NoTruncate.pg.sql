-- The rows of ProductIWMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger ProductIWMaster_NoTruncate before truncate on ProductIWMaster
    for each statement execute function guarded_table_truncate_refusal();
