-- The sort indexes of the large bill registers: a title click on a list of years of bills has
-- the server read the list again in that column's order. SQLite orders texts by their bytes and
-- NULLs first going up, as the program does, so plain indexes serve; the bill number (its key)
-- and the date have theirs already.
-- Statements end with a semicolon at the end of a line (see ../README.md).
create index OperationMaster_SortName on OperationMaster (fstrCustomerName);
create index OperationMaster_SortMoney on OperationMaster (fdblBillMoney);
create index OWarehouseMaster_SortName on OWarehouseMaster (fstrCustomerName);
create index OWarehouseMaster_SortMoney on OWarehouseMaster (fdblBillMoney);
create index SaleBillMaster_SortName on SaleBillMaster (fstrCustomerName);
create index SaleBillMaster_SortMoney on SaleBillMaster (fdblBillMoney);
create index WorkBillMaster_SortName on WorkBillMaster (fstrCustomerName);
create index WorkBillMaster_SortMoney on WorkBillMaster (fdblBillMoney);
create index IWarehouseMaster_SortName on IWarehouseMaster (fstrSupplyName);
create index IWarehouseMaster_SortMoney on IWarehouseMaster (fdblBillMoney);
create index StockOrderMaster_SortName on StockOrderMaster (fstrSupplyName);
create index StockOrderMaster_SortMoney on StockOrderMaster (fdblBillMoney);
