-- The rows of ReOWarehouseMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger ReOWarehouseMaster_NoTruncate before truncate on ReOWarehouseMaster
    for each statement execute function guarded_table_truncate_refusal();
