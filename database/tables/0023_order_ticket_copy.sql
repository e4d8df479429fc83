-- The customer price history reads the audited delivery lines of one customer and item, newest
-- first: the lines by item and note, the notes by key.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index OWarehouseDetail_ProductNote on OWarehouseDetail (fstrProductID, CKD);
