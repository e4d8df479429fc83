-- The rows of AccountPeriod are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger AccountPeriod_NoTruncate before truncate on AccountPeriod
    for each statement execute function guarded_table_truncate_refusal();
