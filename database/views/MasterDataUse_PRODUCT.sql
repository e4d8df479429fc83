-- The uses of customers' printed items: the rows of the view MasterDataUse of kind PRODUCT (see there).
create view MasterDataUse_PRODUCT as
select cast('PRODUCT' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 1 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:'
           || case trim(u.fstrBillType) when 'QC' then '期初库存' when 'RKD' then '入库单' when 'RIW' then '采购退货单'
                                        when 'LLD' then '领料单' when 'PDD' then '盘点单' when 'CFD' then '采购发票'
                                        when 'PKD' then '成品入库单' when 'CKD' then '送货单' when 'ROW' then '退货单'
                                        when 'CCP' then '成品盘点单' when 'BFD' then '成品报废单' else '库存单据' end
           || ' 单号' || coalesce(trim(u.fstrBillNo), '') as message
  from Kcgl_CalcCPKc u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 2 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:期初库存中数据不为零' as message
  from CpStockInit u
 where trim(coalesce(u.fstrProductID, '')) <> '' and coalesce(u.fdblqcsl, 0) > 0
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.FstrproductId as text) as code, 3 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被销售订单调用,详情:单号' || coalesce(trim(u.YWD), '') as message
  from OperationDetail u
 where trim(coalesce(u.FstrproductId, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.FstrproductId as text) as code, 4 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被印刷工单调用,详情:单号' || coalesce(trim(u.GZD), '') as message
  from WorkbillProduct u
 where trim(coalesce(u.FstrproductId, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 5 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '报价单 单号' || coalesce(trim(u.BGJ), '') as message
  from BGJDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 6 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '送货单 单号' || coalesce(trim(u.CKD), '') as message
  from OWarehouseDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 7 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '退货单 单号' || coalesce(trim(u.ROW), '') as message
  from ReOWarehouseDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 8 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '销售发票 单号' || coalesce(trim(u.SSD), '') as message
  from SaleBillDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 9 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '成品入库单 单号' || coalesce(trim(u.PKD), '') as message
  from ProductIWDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 10 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '成品盘点单 单号' || coalesce(trim(u.CCP), '') as message
  from Kcgl_CpPDDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 11 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '成品报废单 单号' || coalesce(trim(u.BFD), '') as message
  from Kcgl_CpbfDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.fstrProductId as text) as code, 12 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '发外加工单 单号' || coalesce(trim(u.WXD), '') as message
  from Scgl_WaixieDetail u
 where trim(coalesce(u.fstrProductId, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.Fstrproductid as text) as code, 13 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '产量上报 工单号' || coalesce(trim(u.FstrTeamID), '') as message
  from WorkerQty u
 where trim(coalesce(u.Fstrproductid, '')) <> ''
union all
select cast('PRODUCT' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 14 as ord,
       cast('产品已被系统调用,不好删除' as varchar(50)) as refusal, '产品已被系统调用,详情:' || '客户价格 客户' || coalesce(trim(u.fstrCustomerID), '') as message
  from Sale_CustomerPrice u
 where trim(coalesce(u.fstrProductID, '')) <> '';
