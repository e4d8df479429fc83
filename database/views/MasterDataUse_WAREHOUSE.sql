-- The uses of warehouses: the rows of the view MasterDataUse of kind WAREHOUSE (see there).
create view MasterDataUse_WAREHOUSE as
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrOhID as text) as code, 1 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '期初库存 物料' || coalesce(trim(u.FSTRPRODUCTID), '') as message
  from StockInit u
 where trim(coalesce(u.fstrOhID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrOhID as text) as code, 2 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:'
           || case trim(u.fstrBillType) when 'QC' then '期初库存' when 'RKD' then '入库单' when 'RIW' then '采购退货单'
                                        when 'LLD' then '领料单' when 'PDD' then '盘点单' when 'CFD' then '采购发票'
                                        when 'PKD' then '成品入库单' when 'CKD' then '送货单' when 'ROW' then '退货单'
                                        when 'CCP' then '成品盘点单' when 'BFD' then '成品报废单' else '库存单据' end
           || ' 单号' || coalesce(trim(u.fstrBillNo), '') as message
  from Kcgl_CalcKc u
 where trim(coalesce(u.fstrOhID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrOhID as text) as code, 3 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:'
           || case trim(u.fstrBillType) when 'QC' then '期初库存' when 'RKD' then '入库单' when 'RIW' then '采购退货单'
                                        when 'LLD' then '领料单' when 'PDD' then '盘点单' when 'CFD' then '采购发票'
                                        when 'PKD' then '成品入库单' when 'CKD' then '送货单' when 'ROW' then '退货单'
                                        when 'CCP' then '成品盘点单' when 'BFD' then '成品报废单' else '库存单据' end
           || ' 单号' || coalesce(trim(u.fstrBillNo), '') as message
  from Kcgl_CalcCPKc u
 where trim(coalesce(u.fstrOhID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrckid as text) as code, 4 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '采购订单 单号' || coalesce(trim(u.SOD), '') as message
  from StockOrderDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrckid as text) as code, 5 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '入库单 单号' || coalesce(trim(u.RKD), '') as message
  from IWarehouseDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrWarehouseID as text) as code, 6 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '采购退货单 单号' || coalesce(trim(u.RIW), '') as message
  from REIWarehouseDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrckid as text) as code, 6 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '采购退货单 单号' || coalesce(trim(u.RIW), '') as message
  from REIWarehouseDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrckid as text) as code, 7 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '采购发票 单号' || coalesce(trim(u.CFD), '') as message
  from Cggl_CgglFareDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrWarehouseID as text) as code, 8 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '领料单 单号' || coalesce(trim(u.LLD), '') as message
  from DrawMatDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrckid as text) as code, 8 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '领料单 单号' || coalesce(trim(u.LLD), '') as message
  from DrawMatDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrWarehouseID as text) as code, 9 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '盘点单 单号' || coalesce(trim(u.PDD), '') as message
  from CheckBillMaster u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrWarehouseID as text) as code, 10 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '盘点单 单号' || coalesce(trim(u.PDD), '') as message
  from CheckBillDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrckid as text) as code, 11 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '销售订单 单号' || coalesce(trim(u.YWD), '') as message
  from OperationDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrWarehouseID as text) as code, 12 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '成品入库单 单号' || coalesce(trim(u.PKD), '') as message
  from ProductIWDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrckid as text) as code, 12 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '成品入库单 单号' || coalesce(trim(u.PKD), '') as message
  from ProductIWDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrWarehouseID as text) as code, 13 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '送货单 单号' || coalesce(trim(u.CKD), '') as message
  from OWarehouseDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrckid as text) as code, 13 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '送货单 单号' || coalesce(trim(u.CKD), '') as message
  from OWarehouseDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrWarehouseID as text) as code, 14 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '退货单 单号' || coalesce(trim(u.ROW), '') as message
  from ReOWarehouseDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrckid as text) as code, 14 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '退货单 单号' || coalesce(trim(u.ROW), '') as message
  from ReOWarehouseDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrWarehouseID as text) as code, 15 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '销售发票 单号' || coalesce(trim(u.SSD), '') as message
  from SaleBillDetail u
 where trim(coalesce(u.fstrWarehouseID, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrckid as text) as code, 15 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '销售发票 单号' || coalesce(trim(u.SSD), '') as message
  from SaleBillDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrckid as text) as code, 16 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '成品盘点单 单号' || coalesce(trim(u.CCP), '') as message
  from Kcgl_CpPDDetail u
 where trim(coalesce(u.fstrckid, '')) <> ''
union all
select cast('WAREHOUSE' as varchar(20)) as kind, cast(u.fstrckid as text) as code, 17 as ord,
       cast('仓库已被系统调用,不好删除' as varchar(50)) as refusal, '仓库已被系统调用,详情:' || '成品报废单 单号' || coalesce(trim(u.BFD), '') as message
  from Kcgl_CpbfDetail u
 where trim(coalesce(u.fstrckid, '')) <> '';
