-- The rows of OperationMaster are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger OperationMaster_NoTruncate before truncate on OperationMaster
    for each statement execute function guarded_table_truncate_refusal();
