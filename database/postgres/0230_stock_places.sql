-- The stock ledger keeps the places its bills keep: a receipt line of 0.206249 t was booked as
-- 0.2062 t, so the issue of the same 0.206249 t found the stock short by 0.000049 t (and, with
-- the stock limit on, was refused), and the ledger's sums no longer gave the bills' figures.
-- Quantities, counts and values of the movements and of the opening stock take six places, as
-- the lines they come from hold them.
-- Statements end with a semicolon at the end of a line (see ../README.md).
alter table Kcgl_CalcKc alter column fdblSl type numeric(18,6);
alter table Kcgl_CalcKc alter column fdblJs type numeric(18,6);
alter table Kcgl_CalcKc alter column fdblMoney type numeric(18,6);
alter table Kcgl_CalcCPKc alter column fdblSl type numeric(18,6);
alter table Kcgl_CalcCPKc alter column fdblMoney type numeric(18,6);
alter table StockInit alter column fdblQcsl type numeric(18,6);
alter table StockInit alter column Fdbljs type numeric(18,6);
alter table StockInit alter column fdblQcje type numeric(18,6);
alter table CpStockInit alter column Fdblqcsl type numeric(18,6);
-- What the audited outsourcing receipts brought, written back to the outsourcing order's line, is
-- the sum of their quantities, which keep six places.
alter table Scgl_WaixieDetail alter column fdbl3 type numeric(18,6);
