-- The rows of Kcgl_CpPDMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Kcgl_CpPDMaster_NoTruncate before truncate on Kcgl_CpPDMaster
    for each statement execute function guarded_table_truncate_refusal();
