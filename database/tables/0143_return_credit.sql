-- A purchase return naming its receipt lowers the receipt's open payable as far as 0; what was
-- paid on the receipt beyond that stays open on the return itself (the supplier owes it back), as
-- the return's own open payable fdblwq2 (0 or below), which its un-audit gives back.
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table REIWarehouseMaster add column fdblwq2 numeric(18,4) default 0;
