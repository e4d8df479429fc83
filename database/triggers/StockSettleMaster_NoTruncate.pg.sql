-- The rows of StockSettleMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger StockSettleMaster_NoTruncate before truncate on StockSettleMaster
    for each statement execute function guarded_table_truncate_refusal();
