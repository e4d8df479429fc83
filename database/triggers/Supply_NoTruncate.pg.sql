-- The rows of Supply are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Supply_NoTruncate before truncate on Supply
    for each statement execute function guarded_table_truncate_refusal();
