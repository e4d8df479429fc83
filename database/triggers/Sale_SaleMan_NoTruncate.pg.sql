-- The rows of Sale_SaleMan are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Sale_SaleMan_NoTruncate before truncate on Sale_SaleMan
    for each statement execute function guarded_table_truncate_refusal();
