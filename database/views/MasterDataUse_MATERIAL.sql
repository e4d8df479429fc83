-- The uses of materials: the rows of the view MasterDataUse of kind MATERIAL (see there). A stock
-- movement is named by its document's name, as the users call it, not by its ledger code.
create view MasterDataUse_MATERIAL as
select cast('MATERIAL' as varchar(20)) as kind, cast(u.FstrProductID as text) as code, 1 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:'
           || case trim(u.fstrBillType) when 'QC' then '期初库存' when 'RKD' then '入库单' when 'RIW' then '采购退货单'
                                        when 'LLD' then '领料单' when 'PDD' then '盘点单' when 'CFD' then '采购发票'
                                        when 'PKD' then '成品入库单' when 'CKD' then '送货单' when 'ROW' then '退货单'
                                        when 'CCP' then '成品盘点单' when 'BFD' then '成品报废单' else '库存单据' end
           || ' 单号' || coalesce(trim(u.fstrBillNo), '') as message
  from Kcgl_CalcKc u
 where trim(coalesce(u.FstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.FSTRPRODUCTID as text) as code, 2 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:期初库存中数据不为零' as message
  from StockInit u
 where trim(coalesce(u.FSTRPRODUCTID, '')) <> '' and coalesce(u.fdblQcsl, 0) > 0
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 3 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被采购订单调用,详情:单号' || coalesce(trim(u.SOD), '') as message
  from StockOrderDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 4 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '入库单 单号' || coalesce(trim(u.RKD), '') as message
  from IWarehouseDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 5 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '采购退货单 单号' || coalesce(trim(u.RIW), '') as message
  from REIWarehouseDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 6 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '采购发票 单号' || coalesce(trim(u.CFD), '') as message
  from Cggl_CgglFareDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 7 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '领料单 单号' || coalesce(trim(u.LLD), '') as message
  from DrawMatDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 8 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '盘点单 单号' || coalesce(trim(u.PDD), '') as message
  from CheckBillDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstrProductID as text) as code, 9 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillDetail u
 where trim(coalesce(u.fstrProductID, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstrProductId as text) as code, 9 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkbillGx u
 where trim(coalesce(u.fstrProductId, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstrProductId as text) as code, 10 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '销售订单 单号' || coalesce(trim(u.YWD), '') as message
  from Sale_YWDGx u
 where trim(coalesce(u.fstrProductId, '')) <> '' and trim(u.YWD) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstrMatId as text) as code, 9 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillControlGx u
 where trim(coalesce(u.fstrMatId, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.FstrMatId as text) as code, 9 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkbillProduct u
 where trim(coalesce(u.FstrMatId, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstrMatId as text) as code, 10 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '销售订单 单号' || coalesce(trim(u.YWD), '') as message
  from Sale_YWDControlGx u
 where trim(coalesce(u.fstrMatId, '')) <> '' and trim(u.YWD) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstrMatId as text) as code, 11 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '报价单 单号' || coalesce(trim(u.BGJ), '') as message
  from BJDControlGx u
 where trim(coalesce(u.fstrMatId, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstr6 as text) as code, 9 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillControlGx u
 where trim(coalesce(u.fstr6, '')) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstr6 as text) as code, 10 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '销售订单 单号' || coalesce(trim(u.YWD), '') as message
  from Sale_YWDControlGx u
 where trim(coalesce(u.fstr6, '')) <> '' and trim(u.YWD) <> ''
union all
select cast('MATERIAL' as varchar(20)) as kind, cast(u.fstr6 as text) as code, 11 as ord,
       cast('物料已被系统调用,不好删除' as varchar(50)) as refusal, '物料已被系统调用,详情:' || '报价单 单号' || coalesce(trim(u.BGJ), '') as message
  from BJDControlGx u
 where trim(coalesce(u.fstr6, '')) <> '';
