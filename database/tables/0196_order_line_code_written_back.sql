-- A sales order line typed by name gets its printed item's code written back when the item is
-- picked downstream (the finished-goods receipt's audit). That code is written by another
-- document, not entered on the order, so it leaves the order's approval digest: an approved
-- order stays approved when its line learns the code of the item it already named.
-- Statements end with a semicolon at the end of a line (see ../README.md).

insert into ApprovalWrittenBack (fstrTable, fstrColumn) values ('OperationDetail', 'fstrProductID');
