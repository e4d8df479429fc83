-- The rows of Customer are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Customer_NoTruncate before truncate on Customer
    for each statement execute function guarded_table_truncate_refusal();
