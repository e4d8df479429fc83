-- Finished-goods movements deleted: the Kcgl_CPStockBalance rows of their keys worked again from the
-- movements left, once per statement.
create trigger Kcgl_CalcCPKc_BalanceDrop after delete on Kcgl_CalcCPKc
    referencing old table as old_rows for each statement execute function kcgl_cpstock_balance_rework();
