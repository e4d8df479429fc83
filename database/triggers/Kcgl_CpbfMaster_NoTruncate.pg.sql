-- The rows of Kcgl_CpbfMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Kcgl_CpbfMaster_NoTruncate before truncate on Kcgl_CpbfMaster
    for each statement execute function guarded_table_truncate_refusal();
