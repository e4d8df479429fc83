-- The rows of Product are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Product_NoTruncate before truncate on Product
    for each statement execute function guarded_table_truncate_refusal();
