-- The simple edition's part of 0124 (see ../postgres/0124_open_work_negative_stock.sql): the
-- material stock view shows every key whose balance is not 0, a negative one included, and the
-- job tickets that never went through cost approval are cost approved (FBIT5). The simple
-- edition's ticket window writes FBIT5 itself for a new ticket, so the column's default stays.
-- Statements end with a semicolon at the end of a line (see ../README.md).

drop view if exists Stor_Mat_View;

update WorkBillMaster set FBIT5 = 1
 where coalesce(FBIT5, 0) = 0
   and not exists (select 1 from CheckBillRequest r where r.fstrBillNumber = WorkBillMaster.GZD)
   and not exists (select 1 from Base_CheckTemp h where h.fstrBillNumber = WorkBillMaster.GZD);
