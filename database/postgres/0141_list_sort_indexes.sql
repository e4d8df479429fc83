-- The sort indexes of the large bill registers: a title click on a list of years of bills has
-- the server read the list again in that column's order, texts by code unit (collation "C")
-- and NULLs first going up, last going down, as the program orders rows. Written so, one index
-- serves both directions and the first page comes off it without the server sorting every row.
-- The lists read these registers newest number first, and rows of one name or amount keep that
-- order: those two indexes carry the number too, so the first click (going up) reads its page
-- straight off them; going down, the server sorts only the rows of the first name or amount.
-- Number, date, customer or supplier and amount only: one more entry per bill written.
-- Statements end with a semicolon at the end of a line (see ../README.md).
create index OperationMaster_SortNumber on OperationMaster (YWD collate "C" nulls first);
create index OperationMaster_SortMade on OperationMaster (fdatMakeDate nulls first);
create index OperationMaster_SortName on OperationMaster (fstrCustomerName collate "C" nulls first, YWD desc);
create index OperationMaster_SortMoney on OperationMaster (fdblBillMoney nulls first, YWD desc);
create index OWarehouseMaster_SortNumber on OWarehouseMaster (CKD collate "C" nulls first);
create index OWarehouseMaster_SortMade on OWarehouseMaster (fdatMakeDate nulls first);
create index OWarehouseMaster_SortName on OWarehouseMaster (fstrCustomerName collate "C" nulls first, CKD desc);
create index OWarehouseMaster_SortMoney on OWarehouseMaster (fdblBillMoney nulls first, CKD desc);
create index SaleBillMaster_SortNumber on SaleBillMaster (SSD collate "C" nulls first);
create index SaleBillMaster_SortMade on SaleBillMaster (fdatMakeDate nulls first);
create index SaleBillMaster_SortName on SaleBillMaster (fstrCustomerName collate "C" nulls first, SSD desc);
create index SaleBillMaster_SortMoney on SaleBillMaster (fdblBillMoney nulls first, SSD desc);
create index WorkBillMaster_SortNumber on WorkBillMaster (GZD collate "C" nulls first);
create index WorkBillMaster_SortMade on WorkBillMaster (fdatMakeDate nulls first);
create index WorkBillMaster_SortName on WorkBillMaster (fstrCustomerName collate "C" nulls first, GZD desc);
create index WorkBillMaster_SortMoney on WorkBillMaster (fdblBillMoney nulls first, GZD desc);
create index IWarehouseMaster_SortNumber on IWarehouseMaster (RKD collate "C" nulls first);
create index IWarehouseMaster_SortMade on IWarehouseMaster (fdatMakeDate nulls first);
create index IWarehouseMaster_SortName on IWarehouseMaster (fstrSupplyName collate "C" nulls first, RKD desc);
create index IWarehouseMaster_SortMoney on IWarehouseMaster (fdblBillMoney nulls first, RKD desc);
create index StockOrderMaster_SortNumber on StockOrderMaster (SOD collate "C" nulls first);
create index StockOrderMaster_SortMade on StockOrderMaster (fdatMakeDate nulls first);
create index StockOrderMaster_SortName on StockOrderMaster (fstrSupplyName collate "C" nulls first, SOD desc);
create index StockOrderMaster_SortMoney on StockOrderMaster (fdblBillMoney nulls first, SOD desc);
