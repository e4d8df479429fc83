-- The rows of OWarehouseMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger OWarehouseMaster_NoTruncate before truncate on OWarehouseMaster
    for each statement execute function guarded_table_truncate_refusal();
