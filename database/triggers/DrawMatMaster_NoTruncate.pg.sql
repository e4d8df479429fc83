-- The rows of DrawMatMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger DrawMatMaster_NoTruncate before truncate on DrawMatMaster
    for each statement execute function guarded_table_truncate_refusal();
