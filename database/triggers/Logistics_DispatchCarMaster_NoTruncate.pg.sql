-- The rows of Logistics_DispatchCarMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger Logistics_DispatchCarMaster_NoTruncate before truncate on Logistics_DispatchCarMaster
    for each statement execute function guarded_table_truncate_refusal();
