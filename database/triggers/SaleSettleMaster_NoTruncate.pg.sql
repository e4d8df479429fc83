-- The rows of SaleSettleMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger SaleSettleMaster_NoTruncate before truncate on SaleSettleMaster
    for each statement execute function guarded_table_truncate_refusal();
