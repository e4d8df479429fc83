-- The receipt line view with the columns the outsourcing receipt registers show (as in 0020, in
-- this edition's line columns), the line hand number fstrProductBatch and the receipt buyer
-- FstrStockDepartName appended. SQLite replaces a view by dropping it.
-- Statements end with a semicolon at the end of a line (see ../README.md).
drop view if exists Cggl_RKD_View;
