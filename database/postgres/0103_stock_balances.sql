-- The stock ledger's per-key balances kept by the movements' own writes, and the stock lists read
-- from them (see README.md, Stock ledger, Balances). The figures are the ones 0013, 0060 and 0065
-- define; only the way to them changes. The lists run without jit: their estimates over the
-- movements are high, and compiling cost more than the list.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The finished-goods balances are matched on trimmed texts when a movement goes.
create index Kcgl_CalcCPKc_TrimItem on Kcgl_CalcCPKc (trim(fstrProductID));

-- A stock key of either balance table, in its column order.
create type kcgl_stock_key as (k1 varchar, k2 varchar, k3 varchar, k4 varchar);
