-- The rows of SaleType are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger SaleType_NoTruncate before truncate on SaleType
    for each statement execute function guarded_table_truncate_refusal();
