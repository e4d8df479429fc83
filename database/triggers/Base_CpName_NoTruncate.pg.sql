-- The rows of Base_CpName are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Base_CpName_NoTruncate before truncate on Base_CpName
    for each statement execute function guarded_table_truncate_refusal();
