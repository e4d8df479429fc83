-- The rows of SaleBillMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger SaleBillMaster_NoTruncate before truncate on SaleBillMaster
    for each statement execute function guarded_table_truncate_refusal();
