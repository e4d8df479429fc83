-- Material movements added: their sums added to their keys' rows of Kcgl_StockBalance, once per
-- statement.
create trigger Kcgl_CalcKc_BalanceAdd after insert on Kcgl_CalcKc
    referencing new table as new_rows for each statement execute function kcgl_stock_balance_add();
