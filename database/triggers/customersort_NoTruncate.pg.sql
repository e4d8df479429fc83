-- The rows of customersort are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger customersort_NoTruncate before truncate on customersort
    for each statement execute function guarded_table_truncate_refusal();
