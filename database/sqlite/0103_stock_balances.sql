-- The simple edition keeps the stock ledger's per-key balances with row triggers on the movement
-- tables (see ../postgres/README.md, Stock ledger, Balances), and its stock views read them.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index Kcgl_CalcCPKc_TrimItem on Kcgl_CalcCPKc (trim(fstrProductID));

-- The stock views of 0060 over the balances and the opening rows: the same rows and figures.
drop view if exists Stor_Mat_View;

drop view if exists Stor_Product_View;

-- The finished goods: only groups holding stock in a key or an opening row can show, so those are
-- found first (most keys went out as they came in, and every item has an opening row) and then
-- summed whole (cross join: from the few groups into the tables' indexes; the unary + lets the
-- trimmed item meet its index).
create index CpStockInit_TrimItem on CpStockInit (trim(fstrProductID));

create index CpStockInit_Held on CpStockInit (fstrProductID) where coalesce(Fdblqcsl, 0) <> 0;
