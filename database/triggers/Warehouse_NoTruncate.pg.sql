-- The rows of Warehouse are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Warehouse_NoTruncate before truncate on Warehouse
    for each statement execute function guarded_table_truncate_refusal();
