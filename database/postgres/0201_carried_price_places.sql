-- A unit price worked from an amount keeps the places the amount needs, on every line it is
-- carried along: 1,000.00 for 7,000 pieces is 0.142857, which four places would cut to 0.1429,
-- and 7,000 at 0.1429 is 1,000.30. Ten places let quantity × price give the amount again for any
-- quantity below 10^8; twelve figures stay before the point, as numeric(18,6) had.
-- The price without tax is divided out of the rate and stays as it is.
-- Statements end with a semicolon at the end of a line (see ../README.md).
-- A new database made through every migration holds the returns' view from 0051 here (an upgraded
-- one has its views dropped before its migrations run); the definitions make it again afterwards.
drop view if exists Sale_ROW_View;
alter table BGJDetail alter column fdblProductPrice type numeric(22,10);
alter table OperationDetail alter column fdblPrintPrice type numeric(22,10);
alter table OperationDetail alter column fdblProductPrice2 type numeric(22,10);
alter table WorkbillProduct alter column fdblProductPrice type numeric(22,10);
alter table Cwgl_TicketLines alter column fdblProductPrice type numeric(22,10);
alter table OWarehouseDetail alter column fdblProductPrice type numeric(22,10);
alter table OWarehouseDetail alter column fdblProductPrice2 type numeric(22,10);
alter table SaleBillDetail alter column fdblProductPrice type numeric(22,10);
alter table SaleBillDetail alter column fdblProductPrice2 type numeric(22,10);
alter table ReOWarehouseDetail alter column fdblProductPrice type numeric(22,10);
alter table ReOWarehouseDetail alter column fdblProductPrice2 type numeric(22,10);
alter table ProductIWDetail alter column fdblProductPrice type numeric(22,10);
