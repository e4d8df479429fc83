-- Delivery notes on the server (tables in ../tables/0021_delivery_notes.sql): the line view,
-- the audit function and the copy of a note (see README.md, Delivery notes).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The finished-goods movements carry the warehouse of the delivered line.
alter table Kcgl_CalcCPKc add column fstrOhID varchar(50);
