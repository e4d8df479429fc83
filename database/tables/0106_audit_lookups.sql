-- Un-audits take a bill's own rows back out of the stock ledger and check which sales orders still
-- name a quotation: both were read through the whole table (years of ledger rows, every order
-- line), where these indexes reach the few rows of the one bill.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index Kcgl_CalcCPKc_Bill on Kcgl_CalcCPKc (fstrBillNo, fstrBillType);
