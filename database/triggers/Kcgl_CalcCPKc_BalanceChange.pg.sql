-- Finished-goods movements changed: the Kcgl_CPStockBalance rows of their old and new keys worked
-- again from the movements, once per statement.
create trigger Kcgl_CalcCPKc_BalanceChange after update on Kcgl_CalcCPKc
    referencing old table as old_rows new table as new_rows for each statement execute function kcgl_cpstock_balance_rework();
