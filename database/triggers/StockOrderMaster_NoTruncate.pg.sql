-- The rows of StockOrderMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger StockOrderMaster_NoTruncate before truncate on StockOrderMaster
    for each statement execute function guarded_table_truncate_refusal();
