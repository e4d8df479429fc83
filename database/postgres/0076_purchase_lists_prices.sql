-- The purchase price query, the supplier trend and the purchase analysis (see README.md, Purchase
-- prices). Statements end with a semicolon at the end of a line (see ../README.md).

-- The receipt movements of a material newest first, and of a month: read per material by the
-- price query.
create index Kcgl_CalcKc_Receipts on Kcgl_CalcKc (fstrProductID, fdatDate, fintID)
 where fstrBillType = 'RKD' and fdblSl > 0;

-- ---- the purchase analysis ----
