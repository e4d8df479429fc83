-- Payables reports: the payable postings with their signed amounts, the supplier statement, the
-- payables summary and ageing, the uncleared due payables and the inventory valuation. See
-- README.md, Payables.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index if not exists YsYfAdjust_Party on YsYfAdjust (fstrID);
create index if not exists REIWarehouseMaster_Supply on REIWarehouseMaster (fstrSupplyID);

-- ---- cash, bank and bills-held journals ----
