-- The name and amount sort indexes of the large bill registers carry the bill number too, going
-- down as the lists read them: a list read again by name or amount comes in the number's order
-- among equal values going up and in its reverse going down, so one index read forwards or
-- backwards gives the first page without sorting the bills of one name or amount first. The same
-- two indexes per register as before, each entry a number longer.
-- Statements end with a semicolon at the end of a line (see ../README.md).
drop index if exists OperationMaster_SortName;
create index OperationMaster_SortName on OperationMaster (fstrCustomerName, YWD desc);
drop index if exists OperationMaster_SortMoney;
create index OperationMaster_SortMoney on OperationMaster (fdblBillMoney, YWD desc);
drop index if exists OWarehouseMaster_SortName;
create index OWarehouseMaster_SortName on OWarehouseMaster (fstrCustomerName, CKD desc);
drop index if exists OWarehouseMaster_SortMoney;
create index OWarehouseMaster_SortMoney on OWarehouseMaster (fdblBillMoney, CKD desc);
drop index if exists SaleBillMaster_SortName;
create index SaleBillMaster_SortName on SaleBillMaster (fstrCustomerName, SSD desc);
drop index if exists SaleBillMaster_SortMoney;
create index SaleBillMaster_SortMoney on SaleBillMaster (fdblBillMoney, SSD desc);
drop index if exists WorkBillMaster_SortName;
create index WorkBillMaster_SortName on WorkBillMaster (fstrCustomerName, GZD desc);
drop index if exists WorkBillMaster_SortMoney;
create index WorkBillMaster_SortMoney on WorkBillMaster (fdblBillMoney, GZD desc);
drop index if exists IWarehouseMaster_SortName;
create index IWarehouseMaster_SortName on IWarehouseMaster (fstrSupplyName, RKD desc);
drop index if exists IWarehouseMaster_SortMoney;
create index IWarehouseMaster_SortMoney on IWarehouseMaster (fdblBillMoney, RKD desc);
drop index if exists StockOrderMaster_SortName;
create index StockOrderMaster_SortName on StockOrderMaster (fstrSupplyName, SOD desc);
drop index if exists StockOrderMaster_SortMoney;
create index StockOrderMaster_SortMoney on StockOrderMaster (fdblBillMoney, SOD desc);
