-- Material movements changed: the Kcgl_StockBalance rows of their old and new keys worked again
-- from the movements, once per statement.
create trigger Kcgl_CalcKc_BalanceChange after update on Kcgl_CalcKc
    referencing old table as old_rows new table as new_rows for each statement execute function kcgl_stock_balance_rework();
