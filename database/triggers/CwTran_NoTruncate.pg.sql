-- The rows of CwTran are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger CwTran_NoTruncate before truncate on CwTran
    for each statement execute function guarded_table_truncate_refusal();
