-- Approval requests remember who asked by user id: display names are not unique.
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table CheckBillRequest add column fstrRequesterID varchar(20);
