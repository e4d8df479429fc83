-- The rows of gxprice are guarded one by one; a truncate, which asks no row's guard, is refused
-- (guarded_table_truncate_refusal).
create trigger gxprice_NoTruncate before truncate on gxprice
    for each statement execute function guarded_table_truncate_refusal();
