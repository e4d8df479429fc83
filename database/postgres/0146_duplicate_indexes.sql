-- Indexes that later migrations made again under another name, beside the same index the table
-- already had (the same columns in the same order): the second serves no read and costs every
-- write. The table's own index stays.
-- Statements end with a semicolon at the end of a line (see ../README.md).
drop index if exists OperationMaster_Made;
drop index if exists OWarehouseMaster_Made;
drop index if exists SaleBillMaster_Made;
drop index if exists SaleSettleDetail_Src;
drop index if exists OWarehouseMaster_CustomerMade;
drop index if exists ReOWarehouseMaster_CustomerMade;
drop index if exists SaleBillMaster_CustomerMade;
drop index if exists SaleSettleMaster_CustomerMade;
