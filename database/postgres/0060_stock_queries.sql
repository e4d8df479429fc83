-- Stock queries over the stock ledger (see README.md, Stock ledger): the finished-goods stock at a
-- date, the material stock list with the days since a row last went out, the movement journal of
-- one stock row, the in/out/balance report of a period and the rows outside their stock limits.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The stock list gains the material unit, the category name and FDBL1: the whole days from the
-- row's last outbound movement (a ledger row with a quantity below 0) to the date, empty when
-- the row never went out. The earlier columns keep their order for the callers reading them.
drop function if exists SP_Stor_Rpt_MatStorList(varchar, varchar, varchar, timestamp);
