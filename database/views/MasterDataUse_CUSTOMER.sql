-- The uses of customers: the rows of the view MasterDataUse of kind CUSTOMER (see there).
create view MasterDataUse_CUSTOMER as
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstrCustomerid as text) as code, 1 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || coalesce(trim(u.fstrBillType), '') || ' 单号' || coalesce(trim(u.fstrBillNo), '') as message
  from cwgl_calcysk u
 where trim(coalesce(u.fstrCustomerid, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstrCustomerID as text) as code, 2 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:期初应收款中金额不为零' as message
  from CustomerINIT u
 where trim(coalesce(u.fstrCustomerID, '')) <> '' and (coalesce(u.fdblqmsl, 0) > 0 or coalesce(u.fdblqmykp, 0) > 0)
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.FSTR2 as text) as code, 3 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:成品入库单号' || coalesce(trim(u.PKD), '') as message
  from ProductIWDetail u
 where trim(coalesce(u.FSTR2, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fddstr2 as text) as code, 3 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:成品入库单号' || coalesce(trim(u.PKD), '') as message
  from ProductIWDetail u
 where trim(coalesce(u.fddstr2, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstrCustomerID as text) as code, 4 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '报价单 单号' || coalesce(trim(u.BGJ), '') as message
  from BGJMaster u
 where trim(coalesce(u.fstrCustomerID, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstrCustomerID as text) as code, 5 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '销售订单 单号' || coalesce(trim(u.YWD), '') as message
  from OperationMaster u
 where trim(coalesce(u.fstrCustomerID, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstrCustomerid as text) as code, 6 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillMaster u
 where trim(coalesce(u.fstrCustomerid, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstrCustomerID as text) as code, 6 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkbillProduct u
 where trim(coalesce(u.fstrCustomerID, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstrCustomerID as text) as code, 7 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '派车单 单号' || coalesce(trim(u.LDC), '') as message
  from Logistics_DispatchCarDetail u
 where trim(coalesce(u.fstrCustomerID, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstrCustomerid as text) as code, 8 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '印件 ' || coalesce(trim(u.fstrCpid), '') as message
  from Base_CpName u
 where trim(coalesce(u.fstrCustomerid, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstrCustomerid as text) as code, 8 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '印件 ' || coalesce(trim(u.fstrCpid), '') as message
  from Base_CpName1 u
 where trim(coalesce(u.fstrCustomerid, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstrCustomerID as text) as code, 9 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '客户价格 印件' || coalesce(trim(u.fstrProductID), '') as message
  from Sale_CustomerPrice u
 where trim(coalesce(u.fstrCustomerID, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstrCustomerid as text) as code, 10 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '期初库存 物料' || coalesce(trim(u.FSTRPRODUCTID), '') as message
  from StockInit u
 where trim(coalesce(u.fstrCustomerid, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstr1 as text) as code, 11 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '刀模 ' || coalesce(trim(u.Dmid), '') as message
  from Dminfo u
 where trim(coalesce(u.fstr1, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstr1 as text) as code, 12 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '成品盘点单 单号' || coalesce(trim(u.CCP), '') as message
  from Kcgl_CpPDDetail u
 where trim(coalesce(u.fstr1, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.fstr1 as text) as code, 12 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '成品报废单 单号' || coalesce(trim(u.BFD), '') as message
  from Kcgl_CpbfDetail u
 where trim(coalesce(u.fstr1, '')) <> ''
union all
select cast('CUSTOMER' as varchar(20)) as kind, cast(u.Fstr1 as text) as code, 13 as ord,
       cast('客户已被系统调用,不好删除' as varchar(50)) as refusal, '客户已被系统调用,详情:' || '销售发票 单号' || coalesce(trim(u.SSD), '') as message
  from SaleBillKp u
 where trim(coalesce(u.Fstr1, '')) <> '';
