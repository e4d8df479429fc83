-- Where each kind of master data is in use: one row per row of a document or another record that
-- names a customer, supplier, material, printed item, staff member, priced process item, machine,
-- die, customer, supplier or material category, warehouse, department, position, salesman or bank
-- account (kind), by the record's key (code). The windows name the first use (the lowest ord, then
-- message) when they refuse a delete; the delete guards refuse for every caller while a row
-- stands (refusal, the server's text). It is the one list of uses of both: the map of key columns
-- beside the table definitions (tables/key_columns.txt) places every column of the schema that
-- holds a kind's key, and the test of that map writes a row for every use it lists and deletes.
-- A staff member named only by name (a ticket's printer, the people of an inside-cooperation
-- note), a process item and a machine count only while no other record of the kind bears the name.
-- Every branch is read for one kind and one code at a time (the windows and the guards never read
-- the view whole): a branch whose code is the column as stored reaches the column's index, one
-- matched trimmed reaches an index on the trimmed column (migration 0200 adds those the look-ups
-- of a card lacked), so a look-up probes an index per branch on years of bills. Departments,
-- positions and bank accounts are matched by name, as the windows always matched them.
create view MasterDataUse as
select cast('CUSTOMER' as varchar(20)) as kind, u.fstrCustomerid as code, 1 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || coalesce(trim(u.fstrBillType), '') || ' 单号' || coalesce(trim(u.fstrBillNo), '') as message
  from cwgl_calcysk u
 where trim(coalesce(u.fstrCustomerid, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, u.fstrCustomerID as code, 2 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:期初应收款中金额不为零' as message
  from CustomerINIT u
 where trim(coalesce(u.fstrCustomerID, '')) <> '' and (coalesce(u.fdblqmsl, 0) > 0 or coalesce(u.fdblqmykp, 0) > 0)
union all
select cast('CUSTOMER' as varchar(20)) as kind, u.FSTR2 as code, 3 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:成品入库单号' || coalesce(trim(u.PKD), '') as message
  from ProductIWDetail u
 where trim(coalesce(u.FSTR2, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, u.fstrCustomerID as code, 4 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '报价单 单号' || coalesce(trim(u.BGJ), '') as message
  from BGJMaster u
 where trim(coalesce(u.fstrCustomerID, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, u.fstrCustomerID as code, 5 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '销售订单 单号' || coalesce(trim(u.YWD), '') as message
  from OperationMaster u
 where trim(coalesce(u.fstrCustomerID, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, u.fstrCustomerid as code, 6 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillMaster u
 where trim(coalesce(u.fstrCustomerid, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, u.fstrCustomerID as code, 6 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkbillProduct u
 where trim(coalesce(u.fstrCustomerID, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, u.fstrCustomerID as code, 7 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '派车单 单号' || coalesce(trim(u.LDC), '') as message
  from Logistics_DispatchCarDetail u
 where trim(coalesce(u.fstrCustomerID, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, u.fstrCustomerid as code, 8 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '印件 ' || coalesce(trim(u.fstrCpid), '') as message
  from Base_CpName u
 where trim(coalesce(u.fstrCustomerid, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, u.fstrCustomerid as code, 8 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '印件 ' || coalesce(trim(u.fstrCpid), '') as message
  from Base_CpName1 u
 where trim(coalesce(u.fstrCustomerid, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, u.fstrCustomerID as code, 9 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '客户价格 印件' || coalesce(trim(u.fstrProductID), '') as message
  from Sale_CustomerPrice u
 where trim(coalesce(u.fstrCustomerID, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, u.fstrCustomerid as code, 10 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '期初库存 物料' || coalesce(trim(u.FSTRPRODUCTID), '') as message
  from StockInit u
 where trim(coalesce(u.fstrCustomerid, '')) <> ''
union all
select cast('SUPPLIER' as varchar(20)) as kind, u.fstrSupplyid as code, 1 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:' || coalesce(trim(u.fstrBillType), '') || ' 单号' || coalesce(trim(u.fstrBillNo), '') as message
  from cwgl_calcyfk u
 where trim(coalesce(u.fstrSupplyid, '')) <> ''
union all
select cast('SUPPLIER' as varchar(20)) as kind, u.fstrSupplyID as code, 2 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:期初应收款中金额不为零' as message
  from SupplyINIT u
 where trim(coalesce(u.fstrSupplyID, '')) <> '' and (coalesce(u.fdblqmsl, 0) > 0 or coalesce(u.fdblqmykp, 0) > 0)
union all
select cast('SUPPLIER' as varchar(20)) as kind, u.fstrSupplyID as code, 3 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:' || '采购订单 单号' || coalesce(trim(u.SOD), '') as message
  from StockOrderMaster u
 where trim(coalesce(u.fstrSupplyID, '')) <> ''
union all
select cast('SUPPLIER' as varchar(20)) as kind, u.fstrSupplyID as code, 4 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:' || '发外加工单 单号' || coalesce(trim(u.WXD), '') as message
  from Scgl_WaixieMaster u
 where trim(coalesce(u.fstrSupplyID, '')) <> ''
union all
select cast('SUPPLIER' as varchar(20)) as kind, u.Fstr1 as code, 5 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:' || '内部协作单 单号' || coalesce(trim(u.XZD), '') as message
  from Scgl_XzDMaster u
 where trim(coalesce(u.Fstr1, '')) <> ''
union all
select cast('SUPPLIER' as varchar(20)) as kind, u.FstrCgSupplyId as code, 6 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:' || '物料 ' || coalesce(trim(u.fstrProductID), '') as message
  from Product u
 where trim(coalesce(u.FstrCgSupplyId, '')) <> ''
union all
select cast('SUPPLIER' as varchar(20)) as kind, u.fstrSupplyid as code, 7 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:' || '刀模 ' || coalesce(trim(u.Dmid), '') as message
  from Dminfo u
 where trim(coalesce(u.fstrSupplyid, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, u.FstrProductID as code, 1 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || coalesce(trim(u.fstrBillType), '') || ' 单号' || coalesce(trim(u.fstrBillNo), '') as message
  from Kcgl_CalcKc u
 where trim(coalesce(u.FstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, u.FSTRPRODUCTID as code, 2 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:期初库存中数据不为零' as message
  from StockInit u
 where trim(coalesce(u.FSTRPRODUCTID, '')) <> '' and coalesce(u.fdblQcsl, 0) > 0
union all
select cast('MATERIAL' as varchar(20)) as kind, u.fstrProductID as code, 3 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被采购订单调用,详情:单号' || coalesce(trim(u.SOD), '') as message
  from StockOrderDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, u.fstrProductID as code, 4 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '入库单 单号' || coalesce(trim(u.RKD), '') as message
  from IWarehouseDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, u.fstrProductID as code, 5 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '采购退货单 单号' || coalesce(trim(u.RIW), '') as message
  from REIWarehouseDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, u.fstrProductID as code, 6 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '采购发票 单号' || coalesce(trim(u.CFD), '') as message
  from Cggl_CgglFareDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, u.fstrProductID as code, 7 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '领料单 单号' || coalesce(trim(u.LLD), '') as message
  from DrawMatDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, u.fstrProductID as code, 8 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '盘点单 单号' || coalesce(trim(u.PDD), '') as message
  from CheckBillDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, u.fstrProductID as code, 9 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, u.fstrProductId as code, 9 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkbillGx u
 where trim(coalesce(u.fstrProductId, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, u.fstrProductId as code, 10 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '销售订单 单号' || coalesce(trim(u.YWD), '') as message
  from Sale_YWDGx u
 where trim(coalesce(u.fstrProductId, '')) <> '' and trim(u.YWD) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.fstrProductID as code, 1 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || coalesce(trim(u.fstrBillType), '') || ' 单号' || coalesce(trim(u.fstrBillNo), '') as message
  from Kcgl_CalcCPKc u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.fstrProductID as code, 2 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:期初库存中数据不为零' as message
  from CpStockInit u
 where trim(coalesce(u.fstrProductID, '')) <> '' and coalesce(u.fdblqcsl, 0) > 0
union all
select cast('PRODUCT' as varchar(20)) as kind, u.FstrproductId as code, 3 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被销售订单调用,详情:单号' || coalesce(trim(u.YWD), '') as message
  from OperationDetail u
 where trim(coalesce(u.FstrproductId, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.FstrproductId as code, 4 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被印刷工单调用,详情:单号' || coalesce(trim(u.GZD), '') as message
  from WorkbillProduct u
 where trim(coalesce(u.FstrproductId, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.fstrProductID as code, 5 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '报价单 单号' || coalesce(trim(u.BGJ), '') as message
  from BGJDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.fstrProductID as code, 6 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '送货单 单号' || coalesce(trim(u.CKD), '') as message
  from OWarehouseDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.fstrProductID as code, 7 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '退货单 单号' || coalesce(trim(u.ROW), '') as message
  from ReOWarehouseDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.fstrProductID as code, 8 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '销售发票 单号' || coalesce(trim(u.SSD), '') as message
  from SaleBillDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.fstrProductID as code, 9 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '成品入库单 单号' || coalesce(trim(u.PKD), '') as message
  from ProductIWDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.fstrProductID as code, 10 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '成品盘点单 单号' || coalesce(trim(u.CCP), '') as message
  from Kcgl_CpPDDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.fstrProductID as code, 11 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '成品报废单 单号' || coalesce(trim(u.BFD), '') as message
  from Kcgl_CpbfDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.fstrProductId as code, 12 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '发外加工单 单号' || coalesce(trim(u.WXD), '') as message
  from Scgl_WaixieDetail u
 where trim(coalesce(u.fstrProductId, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.Fstrproductid as code, 13 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '产量上报 工单号' || coalesce(trim(u.FstrTeamID), '') as message
  from WorkerQty u
 where trim(coalesce(u.Fstrproductid, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, u.fstrProductID as code, 14 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '客户价格 客户' || coalesce(trim(u.fstrCustomerID), '') as message
  from Sale_CustomerPrice u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstrWorkerID) as code, 0 as ord,
       cast('员工已经计件，不好删除' as varchar(50)) as refusal, '员工已经计件，不好删除' as message
  from WorkerQty u
 where trim(coalesce(u.fstrWorkerID, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.Fstrobligate1) as code, 1 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '客户 ' || coalesce(trim(u.fstrCustomerID), '') as message
  from Customer u
 where trim(coalesce(u.Fstrobligate1, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstr4) as code, 2 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '销售订单 单号' || coalesce(trim(u.YWD), '') as message
  from OperationMaster u
 where trim(coalesce(u.fstr4, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstr6) as code, 3 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '送货单 单号' || coalesce(trim(u.CKD), '') as message
  from OWarehouseMaster u
 where trim(coalesce(u.fstr6, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(c.fstrClerkID) as code, 4 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillMaster u join clerkinfo c on trim(c.fstrClerkName) = trim(u.fstrPrintName)
 where trim(coalesce(c.fstrClerkID, '')) <> '' and (select count(*) from clerkinfo o where trim(o.fstrClerkName) = trim(c.fstrClerkName)) = 1
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.Fstr1) as code, 5 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '成品入库单 单号' || coalesce(trim(u.PKD), '') as message
  from ProductIWMaster u
 where trim(coalesce(u.Fstr1, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstrManCode) as code, 6 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '销售人员 ' || coalesce(trim(u.fstrManCode), '') as message
  from Sale_SaleMan u
 where trim(coalesce(u.fstrManCode, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstrywyid) as code, 7 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '报价单 单号' || coalesce(trim(u.BGJ), '') as message
  from BGJMaster u
 where trim(coalesce(u.fstrywyid, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstrywyid) as code, 8 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '退货单 单号' || coalesce(trim(u.ROW), '') as message
  from ReOWarehouseMaster u
 where trim(coalesce(u.fstrywyid, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstr1) as code, 9 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '销售发票 单号' || coalesce(trim(u.SSD), '') as message
  from SaleBillMaster u
 where trim(coalesce(u.fstr1, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstrCustomerID) as code, 10 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '收款单 单号' || coalesce(trim(u.SKD), '') as message
  from SaleSettleMaster u
 where trim(coalesce(u.fstrCustomerID, '')) <> '' and trim(u.fstrBillType) = '员工'
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstrSupplyID) as code, 11 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '付款单 单号' || coalesce(trim(u.FKD), '') as message
  from StockSettleMaster u
 where trim(coalesce(u.fstrSupplyID, '')) <> '' and trim(u.fstrBillType) = '员工'
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstrCgid) as code, 12 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '供应商 ' || coalesce(trim(u.fstrSupplyID), '') as message
  from Supply u
 where trim(coalesce(u.fstrCgid, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstr5) as code, 13 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '发外加工单 单号' || coalesce(trim(u.WXD), '') as message
  from Scgl_WaixieMaster u
 where trim(coalesce(u.fstr5, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.FstrStockDepartID) as code, 14 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '入库单 单号' || coalesce(trim(u.RKD), '') as message
  from IWarehouseMaster u
 where trim(coalesce(u.FstrStockDepartID, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstrDrawMatId) as code, 15 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '领料单 单号' || coalesce(trim(u.LLD), '') as message
  from DrawMatMaster u
 where trim(coalesce(u.fstrDrawMatId, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(u.fstrCheckid) as code, 16 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '盘点单 单号' || coalesce(trim(u.PDD), '') as message
  from CheckBillMaster u
 where trim(coalesce(u.fstrCheckid, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, trim(c.fstrClerkID) as code, 17 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '内部协作单 单号' || coalesce(trim(u.XZD), '') as message
  from Scgl_XzDMaster u join clerkinfo c on trim(c.fstrClerkName) = trim(u.fstrOrganiger)
 where trim(coalesce(c.fstrClerkID, '')) <> '' and (select count(*) from clerkinfo o where trim(o.fstrClerkName) = trim(c.fstrClerkName)) = 1
union all
select cast('CLERK' as varchar(20)) as kind, trim(c.fstrClerkID) as code, 17 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '内部协作单 单号' || coalesce(trim(u.XZD), '') as message
  from Scgl_XzDMaster u join clerkinfo c on trim(c.fstrClerkName) = trim(u.fstrProducter)
 where trim(coalesce(c.fstrClerkID, '')) <> '' and (select count(*) from clerkinfo o where trim(o.fstrClerkName) = trim(c.fstrClerkName)) = 1
union all
select cast('PROCESS' as varchar(20)) as kind, trim(g.fstrGxName2) as code, 1 as ord,
       cast('工序已被系统调用,不好删除' as varchar(50)) as refusal, '工序已被系统调用,详情:' || '报价单 单号' || coalesce(trim(u.BGJ), '') as message
  from BJDYqGx u join gxprice g on trim(g.fstrGxName2) = case when trim(coalesce(u.FstrStyle, '')) <> '' then trim(u.FstrStyle) else trim(u.fstrGx) end
 where trim(coalesce(g.fstrGxName2, '')) <> '' and (select count(*) from gxprice o where trim(o.fstrGxName2) = trim(g.fstrGxName2)) = 1
union all
select cast('PROCESS' as varchar(20)) as kind, trim(g.fstrGxName2) as code, 2 as ord,
       cast('工序已被系统调用,不好删除' as varchar(50)) as refusal, '工序已被系统调用,详情:' || '销售订单 单号' || coalesce(trim(u.YWD), '') as message
  from Sale_YWDGx u join gxprice g on trim(g.fstrGxName2) = case when trim(coalesce(u.fstrStyle, '')) <> '' then trim(u.fstrStyle) else trim(u.fstrGx) end
 where trim(coalesce(g.fstrGxName2, '')) <> '' and (select count(*) from gxprice o where trim(o.fstrGxName2) = trim(g.fstrGxName2)) = 1
union all
select cast('PROCESS' as varchar(20)) as kind, trim(g.fstrGxName2) as code, 3 as ord,
       cast('工序已被系统调用,不好删除' as varchar(50)) as refusal, '工序已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillDMGx u join gxprice g on trim(g.fstrGxName2) = case when trim(coalesce(u.fstr3, '')) <> '' then trim(u.fstr3) else trim(u.FstrGx) end
 where trim(coalesce(g.fstrGxName2, '')) <> '' and (select count(*) from gxprice o where trim(o.fstrGxName2) = trim(g.fstrGxName2)) = 1
union all
select cast('PROCESS' as varchar(20)) as kind, trim(g.fstrGxName2) as code, 4 as ord,
       cast('工序已被系统调用,不好删除' as varchar(50)) as refusal, '工序已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillPGx u join gxprice g on trim(g.fstrGxName2) = trim(u.Fstrgy)
 where trim(coalesce(g.fstrGxName2, '')) <> '' and (select count(*) from gxprice o where trim(o.fstrGxName2) = trim(g.fstrGxName2)) = 1
union all
select cast('PROCESS' as varchar(20)) as kind, trim(g.fstrGxName2) as code, 5 as ord,
       cast('工序已被系统调用,不好删除' as varchar(50)) as refusal, '工序已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkbillGx u join gxprice g on trim(g.fstrGxName2) = case when trim(coalesce(u.fstrStyle, '')) <> '' then trim(u.fstrStyle) else trim(u.fstrGx) end
 where trim(coalesce(g.fstrGxName2, '')) <> '' and (select count(*) from gxprice o where trim(o.fstrGxName2) = trim(g.fstrGxName2)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, trim(s.fstrMachinName) as code, 1 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillPGx u join SaleType s on trim(s.fstrMachinName) = trim(u.Fstrjt)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, trim(s.fstrMachinName) as code, 2 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkbillGx u join SaleType s on trim(s.fstrMachinName) = trim(u.FstrMemo)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, trim(s.fstrMachinName) as code, 3 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '派工单 单号' || coalesce(trim(u.SWK), '') as message
  from Scgl_SendWorkerMaster u join SaleType s on trim(s.fstrMachinName) = trim(u.fstrWorkerCenter)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, trim(s.fstrMachinName) as code, 4 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '派工单 单号' || coalesce(trim(u.SWK), '') as message
  from Scgl_SendWorkerDetail u join SaleType s on trim(s.fstrMachinName) = trim(u.fstrEquipment)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, trim(s.fstrMachinName) as code, 5 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '产量上报 工单号' || coalesce(trim(u.FstrTeamID), '') as message
  from WorkerQty u join SaleType s on trim(s.fstrMachinName) = trim(u.Fstr4)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, trim(s.fstrMachinName) as code, 6 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '领料单 单号' || coalesce(trim(u.LLD), '') as message
  from DrawMatDetail u join SaleType s on trim(s.fstrMachinName) = trim(u.fstrXh)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, trim(s.fstrMachinName) as code, 7 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '员工 ' || coalesce(trim(u.fstrClerkID), '') as message
  from clerkinfo u join SaleType s on trim(s.fstrMachinName) = trim(u.fstrGX)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('DIE' as varchar(20)) as kind, trim(u.fstr10) as code, 1 as ord,
       cast('刀模已被系统调用,不好删除' as varchar(50)) as refusal, '刀模已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillDMGx u
 where trim(coalesce(u.fstr10, '')) <> '' and trim(u.FstrGx) = '刀模'
union all
select cast('CUSTOMERSORT' as varchar(20)) as kind, u.fstrCustomerParentID as code, 1 as ord,
       cast('客户分类已被系统调用,不好删除' as varchar(50)) as refusal, '客户分类已被系统调用,详情:' || '客户 ' || coalesce(trim(u.fstrCustomerID), '') as message
  from Customer u
 where trim(coalesce(u.fstrCustomerParentID, '')) <> ''
union all
select cast('SUPPLYSORT' as varchar(20)) as kind, u.fstrSupplyParentID as code, 1 as ord,
       cast('供应商分类已被系统调用,不好删除' as varchar(50)) as refusal, '供应商分类已被系统调用,详情:' || '供应商 ' || coalesce(trim(u.fstrSupplyID), '') as message
  from Supply u
 where trim(coalesce(u.fstrSupplyParentID, '')) <> ''
union all
select cast('PRODUCTSORT' as varchar(20)) as kind, u.fstrParentProduct as code, 1 as ord,
       cast('物料分类已被系统调用,不好删除' as varchar(50)) as refusal, '物料分类已被系统调用,详情:' || '物料 ' || coalesce(trim(u.fstrProductID), '') as message
  from Product u
 where trim(coalesce(u.fstrParentProduct, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrOhID as code, 1 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '期初库存 物料' || coalesce(trim(u.FSTRPRODUCTID), '') as message
  from StockInit u
 where trim(coalesce(u.fstrOhID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrOhID as code, 2 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || coalesce(trim(u.fstrBillType), '') || ' 单号' || coalesce(trim(u.fstrBillNo), '') as message
  from Kcgl_CalcKc u
 where trim(coalesce(u.fstrOhID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrOhID as code, 3 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || coalesce(trim(u.fstrBillType), '') || ' 单号' || coalesce(trim(u.fstrBillNo), '') as message
  from Kcgl_CalcCPKc u
 where trim(coalesce(u.fstrOhID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrckid as code, 4 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '采购订单 单号' || coalesce(trim(u.SOD), '') as message
  from StockOrderDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrckid as code, 5 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '入库单 单号' || coalesce(trim(u.RKD), '') as message
  from IWarehouseDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrWarehouseID as code, 6 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '采购退货单 单号' || coalesce(trim(u.RIW), '') as message
  from REIWarehouseDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrckid as code, 6 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '采购退货单 单号' || coalesce(trim(u.RIW), '') as message
  from REIWarehouseDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrckid as code, 7 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '采购发票 单号' || coalesce(trim(u.CFD), '') as message
  from Cggl_CgglFareDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrWarehouseID as code, 8 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '领料单 单号' || coalesce(trim(u.LLD), '') as message
  from DrawMatDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrckid as code, 8 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '领料单 单号' || coalesce(trim(u.LLD), '') as message
  from DrawMatDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrWarehouseID as code, 9 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '盘点单 单号' || coalesce(trim(u.PDD), '') as message
  from CheckBillMaster u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrWarehouseID as code, 10 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '盘点单 单号' || coalesce(trim(u.PDD), '') as message
  from CheckBillDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrckid as code, 11 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '销售订单 单号' || coalesce(trim(u.YWD), '') as message
  from OperationDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrWarehouseID as code, 12 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '成品入库单 单号' || coalesce(trim(u.PKD), '') as message
  from ProductIWDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrckid as code, 12 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '成品入库单 单号' || coalesce(trim(u.PKD), '') as message
  from ProductIWDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrWarehouseID as code, 13 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '送货单 单号' || coalesce(trim(u.CKD), '') as message
  from OWarehouseDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrckid as code, 13 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '送货单 单号' || coalesce(trim(u.CKD), '') as message
  from OWarehouseDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrWarehouseID as code, 14 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '退货单 单号' || coalesce(trim(u.ROW), '') as message
  from ReOWarehouseDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrckid as code, 14 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '退货单 单号' || coalesce(trim(u.ROW), '') as message
  from ReOWarehouseDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrWarehouseID as code, 15 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '销售发票 单号' || coalesce(trim(u.SSD), '') as message
  from SaleBillDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrckid as code, 15 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '销售发票 单号' || coalesce(trim(u.SSD), '') as message
  from SaleBillDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrckid as code, 16 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '成品盘点单 单号' || coalesce(trim(u.CCP), '') as message
  from Kcgl_CpPDDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, u.fstrckid as code, 17 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '成品报废单 单号' || coalesce(trim(u.BFD), '') as message
  from Kcgl_CpbfDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('DEPARTMENT' as varchar(20)) as kind, u.fstrDepart as code, 1 as ord,
       cast('部门已被系统调用,不好删除' as varchar(50)) as refusal, '部门已被系统调用,详情:' || '员工 ' || coalesce(trim(u.fstrClerkID), '') as message
  from clerkinfo u
 where trim(coalesce(u.fstrDepart, '')) <> ''
union all
select cast('DEPARTMENT' as varchar(20)) as kind, u.FstrDepartMent as code, 2 as ord,
       cast('部门已被系统调用,不好删除' as varchar(50)) as refusal, '部门已被系统调用,详情:' || '审批模板 ' || coalesce(trim(u.MBD), '') as message
  from CheckMBUserDetail u
 where trim(coalesce(u.FstrDepartMent, '')) <> ''
union all
select cast('DEPARTMENT' as varchar(20)) as kind, u.FstrDepartment as code, 3 as ord,
       cast('部门已被系统调用,不好删除' as varchar(50)) as refusal, '部门已被系统调用,详情:' || '审批流程 ' || coalesce(trim(u.CPD), '') as message
  from CheckProcessDetail u
 where trim(coalesce(u.FstrDepartment, '')) <> ''
union all
select cast('DEPARTMENT' as varchar(20)) as kind, u.fstrDepartName as code, 4 as ord,
       cast('部门已被系统调用,不好删除' as varchar(50)) as refusal, '部门已被系统调用,详情:' || '费用分摊 ' || coalesce(trim(u.fstrFeeName), '') as message
  from ApportionDep u
 where trim(coalesce(u.fstrDepartName, '')) <> ''
union all
select cast('POSITION' as varchar(20)) as kind, u.FstrZw as code, 1 as ord,
       cast('职位已被系统调用,不好删除' as varchar(50)) as refusal, '职位已被系统调用,详情:' || '员工 ' || coalesce(trim(u.fstrClerkID), '') as message
  from clerkinfo u
 where trim(coalesce(u.FstrZw, '')) <> ''
union all
select cast('SALESMAN' as varchar(20)) as kind, u.Fstrobligate1 as code, 1 as ord,
       cast('销售人员已被系统调用,不好删除' as varchar(50)) as refusal, '销售人员已被系统调用,详情:' || '客户 ' || coalesce(trim(u.fstrCustomerID), '') as message
  from Customer u
 where trim(coalesce(u.Fstrobligate1, '')) <> ''
union all
select cast('BANK' as varchar(20)) as kind, u.CwBankName as code, 1 as ord,
       cast('银行已被系统调用,不好删除' as varchar(50)) as refusal, '银行已被系统调用,详情:' || '银行日记账 单号' || coalesce(trim(u.BillNo), '') as message
  from WasteBook u
 where trim(coalesce(u.CwBankName, '')) <> ''
union all
select cast('BANK' as varchar(20)) as kind, u.CwInBankName as code, 2 as ord,
       cast('银行已被系统调用,不好删除' as varchar(50)) as refusal, '银行已被系统调用,详情:' || '转账单 单号' || coalesce(trim(u.CTD), '') as message
  from CwTran u
 where trim(coalesce(u.CwInBankName, '')) <> ''
union all
select cast('BANK' as varchar(20)) as kind, u.CwOutBankName as code, 2 as ord,
       cast('银行已被系统调用,不好删除' as varchar(50)) as refusal, '银行已被系统调用,详情:' || '转账单 单号' || coalesce(trim(u.CTD), '') as message
  from CwTran u
 where trim(coalesce(u.CwOutBankName, '')) <> '';
