-- The in-use look-up of a master-data card and the delete guards ask the view MasterDataUse for one
-- kind and one code: each use of the kind becomes a probe of its column. These columns had no index
-- that serves the probe (the staff columns are matched trimmed, so their index is on the trimmed
-- column), so every card opened read the whole table on years of bills.
-- Statements end with a semicolon at the end of a line (see ../README.md).
create index WorkbillProduct_Customer on WorkbillProduct (fstrCustomerID);
create index Product_Supplier on Product (FstrCgSupplyId);
create index WorkbillGx_Material on WorkbillGx (fstrProductId);
create index SaleBillDetail_Item on SaleBillDetail (fstrProductID);
create index ProductIWDetail_Item on ProductIWDetail (fstrProductID);
create index WorkerQty_WorkerTrim on WorkerQty (trim(fstrWorkerID));
create index OperationMaster_SalesmanTrim on OperationMaster (trim(fstr4));
create index OWarehouseMaster_SalesmanTrim on OWarehouseMaster (trim(fstr6));
create index ProductIWMaster_ReceiverTrim on ProductIWMaster (trim(Fstr1));
create index BGJMaster_SalesmanTrim on BGJMaster (trim(fstrywyid));
create index ReOWarehouseMaster_SalesmanTrim on ReOWarehouseMaster (trim(fstrywyid));
create index SaleBillMaster_SalesmanTrim on SaleBillMaster (trim(fstr1));
create index SaleSettleMaster_PartyTrim on SaleSettleMaster (trim(fstrCustomerID));
create index StockSettleMaster_PartyTrim on StockSettleMaster (trim(fstrSupplyID));
create index Scgl_WaixieMaster_PersonTrim on Scgl_WaixieMaster (trim(fstr5));
create index IWarehouseMaster_BuyerTrim on IWarehouseMaster (trim(FstrStockDepartID));
create index DrawMatMaster_DrawerTrim on DrawMatMaster (trim(fstrDrawMatId));
create index CheckBillMaster_CounterTrim on CheckBillMaster (trim(fstrCheckid));
create index ReOWarehouseDetail_Item on ReOWarehouseDetail (fstrProductID);
create index Scgl_WaixieDetail_Item on Scgl_WaixieDetail (fstrProductId);
create index WorkerQty_Item on WorkerQty (Fstrproductid);
