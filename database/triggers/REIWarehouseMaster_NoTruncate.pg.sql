-- The rows of REIWarehouseMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger REIWarehouseMaster_NoTruncate before truncate on REIWarehouseMaster
    for each statement execute function guarded_table_truncate_refusal();
