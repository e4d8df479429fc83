-- Material movements deleted: the Kcgl_StockBalance rows of their keys worked again from the
-- movements left, once per statement.
create trigger Kcgl_CalcKc_BalanceDrop after delete on Kcgl_CalcKc
    referencing old table as old_rows for each statement execute function kcgl_stock_balance_rework();
