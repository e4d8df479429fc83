-- Finished-goods movements added: their sums added to their keys' rows of Kcgl_CPStockBalance,
-- once per statement.
create trigger Kcgl_CalcCPKc_BalanceAdd after insert on Kcgl_CalcCPKc
    referencing new table as new_rows for each statement execute function kcgl_cpstock_balance_add();
