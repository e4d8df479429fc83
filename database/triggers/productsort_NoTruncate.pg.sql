-- The rows of productsort are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger productsort_NoTruncate before truncate on productsort
    for each statement execute function guarded_table_truncate_refusal();
