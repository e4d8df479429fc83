-- The sales orders carried two indexes on the make date alone (OperationMaster_MakeDate with the
-- table, and OperationMaster_Made beside the sales statistics): the second served no read and cost
-- every write.
-- Statements end with a semicolon at the end of a line (see ../README.md).
drop index if exists OperationMaster_Made;
