-- Employee performance and the sales statistics on ten years of data, with the same figures; the
-- cost price of a ticket's process now reads that ticket's rows alone.
-- See README.md, Material usage and employee performance.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The sales statistics' bills (as in 0078): a delivery note's paid amount is the sum of its own
-- payments (sale_note_paid's definition), read per note of the period instead of summing every
-- note's payments first; indexes find a note's payments by the trimmed numbers they name.
create index if not exists salesettledetail_src_trim on SaleSettleDetail (trim(fstrSrcId));
create index if not exists salesettledetail_memo_trim on SaleSettleDetail (trim(fstrMemo));
create index if not exists salebilldetail_src_trim on SaleBillDetail (trim(fstrSrcId));
