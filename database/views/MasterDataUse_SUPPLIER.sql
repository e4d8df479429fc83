-- The uses of suppliers: the rows of the view MasterDataUse of kind SUPPLIER (see there).
create view MasterDataUse_SUPPLIER as
select cast('SUPPLIER' as varchar(20)) as kind, cast(u.fstrSupplyid as text) as code, 1 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:' || coalesce(trim(u.fstrBillType), '') || ' 单号' || coalesce(trim(u.fstrBillNo), '') as message
  from cwgl_calcyfk u
 where trim(coalesce(u.fstrSupplyid, '')) <> ''
union all
select cast('SUPPLIER' as varchar(20)) as kind, cast(u.fstrSupplyID as text) as code, 2 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:期初应收款中金额不为零' as message
  from SupplyINIT u
 where trim(coalesce(u.fstrSupplyID, '')) <> '' and (coalesce(u.fdblqmsl, 0) > 0 or coalesce(u.fdblqmykp, 0) > 0)
union all
select cast('SUPPLIER' as varchar(20)) as kind, cast(u.fstrSupplyID as text) as code, 3 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:' || '采购订单 单号' || coalesce(trim(u.SOD), '') as message
  from StockOrderMaster u
 where trim(coalesce(u.fstrSupplyID, '')) <> ''
union all
select cast('SUPPLIER' as varchar(20)) as kind, cast(u.fstrSupplyID as text) as code, 4 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:' || '发外加工单 单号' || coalesce(trim(u.WXD), '') as message
  from Scgl_WaixieMaster u
 where trim(coalesce(u.fstrSupplyID, '')) <> ''
union all
select cast('SUPPLIER' as varchar(20)) as kind, cast(u.Fstr1 as text) as code, 5 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:' || '内部协作单 单号' || coalesce(trim(u.XZD), '') as message
  from Scgl_XzDMaster u
 where trim(coalesce(u.Fstr1, '')) <> ''
union all
select cast('SUPPLIER' as varchar(20)) as kind, cast(u.FstrCgSupplyId as text) as code, 6 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:' || '物料 ' || coalesce(trim(u.fstrProductID), '') as message
  from Product u
 where trim(coalesce(u.FstrCgSupplyId, '')) <> ''
union all
select cast('SUPPLIER' as varchar(20)) as kind, cast(u.fstrSupplyid as text) as code, 7 as ord,
       cast('供应商已被系统调用,不好删除' as varchar(50)) as refusal, '供应商已被系统调用,详情:' || '刀模 ' || coalesce(trim(u.Dmid), '') as message
  from Dminfo u
 where trim(coalesce(u.fstrSupplyid, '')) <> '';
