-- A delivery note's audit and un-audit work out the delivered quantity of the order lines the
-- note names only: the update reads the note's keys first instead of testing every order line of
-- the company against the note, and the audited quantities are found by the trimmed keys the
-- comparison uses (the plain index on the untrimmed columns cannot serve it).
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index OWarehouseDetail_OrderKey on OWarehouseDetail (trim(fstrDdId), trim(FstrDdOrder));
