-- The rows of Scgl_FaultReport are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Scgl_FaultReport_NoTruncate before truncate on Scgl_FaultReport
    for each statement execute function guarded_table_truncate_refusal();
