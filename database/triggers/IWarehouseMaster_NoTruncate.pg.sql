-- The rows of IWarehouseMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger IWarehouseMaster_NoTruncate before truncate on IWarehouseMaster
    for each statement execute function guarded_table_truncate_refusal();
