-- Delivery notes in the simple edition: the line view over the simple edition's own line
-- columns (the base-currency amount Fddbl1 as fddbl1). The audit bookkeeping runs in the program.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The finished-goods movements carry the warehouse of the delivered line.
alter table Kcgl_CalcCPKc add column fstrOhID varchar(50);
