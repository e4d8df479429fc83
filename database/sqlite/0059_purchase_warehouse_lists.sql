-- The purchase and warehouse line lists in the simple edition: the order line view with the
-- material group of the line, the receipt line view with the line's tax rate and the receipt's
-- purchaser, the requisition line view with the bill's serial (see ../README.md).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per order line (as in 0020), and at the end fdstr1, the material's group, which the
-- order line list's tree offers.
drop view if exists Cggl_SOD_View;

drop view if exists Cggl_RKD_View;

drop view if exists Kcgl_LLD_View;
