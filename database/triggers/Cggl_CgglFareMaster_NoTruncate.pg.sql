-- The rows of Cggl_CgglFareMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Cggl_CgglFareMaster_NoTruncate before truncate on Cggl_CgglFareMaster
    for each statement execute function guarded_table_truncate_refusal();
