-- The uses of staff members: the rows of the view MasterDataUse of kind CLERK (see there).
create view MasterDataUse_CLERK as
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstrWorkerID) as text) as code, 0 as ord,
       cast('员工已经计件，不好删除' as varchar(50)) as refusal, '员工已经计件，不好删除,详情:产量上报 单号' || trim(u.wwd) as message
  from WorkerQty u
 where trim(coalesce(u.fstrWorkerID, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.Fstrobligate1) as text) as code, 1 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '客户 ' || coalesce(trim(u.fstrCustomerID), '') as message
  from Customer u
 where trim(coalesce(u.Fstrobligate1, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstr4) as text) as code, 2 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '销售订单 单号' || coalesce(trim(u.YWD), '') as message
  from OperationMaster u
 where trim(coalesce(u.fstr4, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstr6) as text) as code, 3 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '送货单 单号' || coalesce(trim(u.CKD), '') as message
  from OWarehouseMaster u
 where trim(coalesce(u.fstr6, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(c.fstrClerkID) as text) as code, 4 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillMaster u join clerkinfo c on trim(c.fstrClerkName) = trim(u.fstrPrintName)
 where trim(coalesce(c.fstrClerkID, '')) <> '' and (select count(*) from clerkinfo o where trim(o.fstrClerkName) = trim(c.fstrClerkName)) = 1
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.Fstr1) as text) as code, 5 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '成品入库单 单号' || coalesce(trim(u.PKD), '') as message
  from ProductIWMaster u
 where trim(coalesce(u.Fstr1, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstrManCode) as text) as code, 6 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '销售人员 ' || coalesce(trim(u.fstrManCode), '') as message
  from Sale_SaleMan u
 where trim(coalesce(u.fstrManCode, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstrywyid) as text) as code, 7 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '报价单 单号' || coalesce(trim(u.BGJ), '') as message
  from BGJMaster u
 where trim(coalesce(u.fstrywyid, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstrywyid) as text) as code, 8 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '退货单 单号' || coalesce(trim(u.ROW), '') as message
  from ReOWarehouseMaster u
 where trim(coalesce(u.fstrywyid, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstr1) as text) as code, 9 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '销售发票 单号' || coalesce(trim(u.SSD), '') as message
  from SaleBillMaster u
 where trim(coalesce(u.fstr1, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstrCustomerID) as text) as code, 10 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '收款单 单号' || coalesce(trim(u.SKD), '') as message
  from SaleSettleMaster u
 where trim(coalesce(u.fstrCustomerID, '')) <> '' and trim(u.fstrBillType) = '员工'
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstrSupplyID) as text) as code, 11 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '付款单 单号' || coalesce(trim(u.FKD), '') as message
  from StockSettleMaster u
 where trim(coalesce(u.fstrSupplyID, '')) <> '' and trim(u.fstrBillType) = '员工'
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstrCgid) as text) as code, 12 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '供应商 ' || coalesce(trim(u.fstrSupplyID), '') as message
  from Supply u
 where trim(coalesce(u.fstrCgid, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstr5) as text) as code, 13 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '发外加工单 单号' || coalesce(trim(u.WXD), '') as message
  from Scgl_WaixieMaster u
 where trim(coalesce(u.fstr5, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.FstrStockDepartID) as text) as code, 14 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '入库单 单号' || coalesce(trim(u.RKD), '') as message
  from IWarehouseMaster u
 where trim(coalesce(u.FstrStockDepartID, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstrDrawMatId) as text) as code, 15 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '领料单 单号' || coalesce(trim(u.LLD), '') as message
  from DrawMatMaster u
 where trim(coalesce(u.fstrDrawMatId, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(u.fstrCheckid) as text) as code, 16 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '盘点单 单号' || coalesce(trim(u.PDD), '') as message
  from CheckBillMaster u
 where trim(coalesce(u.fstrCheckid, '')) <> ''
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(c.fstrClerkID) as text) as code, 17 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '内部协作单 单号' || coalesce(trim(u.XZD), '') as message
  from Scgl_XzDMaster u join clerkinfo c on trim(c.fstrClerkName) = trim(u.fstrOrganiger)
 where trim(coalesce(c.fstrClerkID, '')) <> '' and (select count(*) from clerkinfo o where trim(o.fstrClerkName) = trim(c.fstrClerkName)) = 1
union all
select cast('CLERK' as varchar(20)) as kind, cast(trim(c.fstrClerkID) as text) as code, 17 as ord,
       cast('员工已被系统调用,不好删除' as varchar(50)) as refusal, '员工已被系统调用,详情:' || '内部协作单 单号' || coalesce(trim(u.XZD), '') as message
  from Scgl_XzDMaster u join clerkinfo c on trim(c.fstrClerkName) = trim(u.fstrProducter)
 where trim(coalesce(c.fstrClerkID, '')) <> '' and (select count(*) from clerkinfo o where trim(o.fstrClerkName) = trim(c.fstrClerkName)) = 1;
