-- The receivable postings of each customer: one row per bill that makes up or settles a
-- receivable, audited or not (readers filter on fbitIscheck). A payment made to a customer is a
-- refund; an adjustment of sales invoices owed is an invoice adjustment.
create view cwgl_calcysk as
select CKD as fstrBillNo, fstrCustomerID as fstrCustomerid, fstrCustomerName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('送货单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstr4 as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from OWarehouseMaster
union all
select ROW as fstrBillNo, fstrCustomerID as fstrCustomerid, fstrCustomerName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退货单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrmemo as fstrmemo, fstr1 as fstr1, null as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from ReOWarehouseMaster
union all
select SSD as fstrBillNo, fstrCustomerID as fstrCustomerid, fstrCustomerName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('销售发票' as varchar(20)) as fstrBillType, coalesce(fdblSkMoney, 0) as fdblSkMoney,
       0 as fdblKpMoney, fstrStockPerson as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from SaleBillMaster
union all
select SKD as fstrBillNo, fstrCustomerID as fstrCustomerid, fstrCustomerName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('收款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from SaleSettleMaster
 where coalesce(trim(fstrBillType), '') in ('', '客户')
union all
select FKD as fstrBillNo, fstrSupplyID as fstrCustomerid, fstrSupplyName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from StockSettleMaster
 where trim(fstrBillType) = '客户'
union all
select TJD as fstrBillNo, fstrID as fstrCustomerid, fstrName as fstrCustomerName, fdblBILLMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, case when trim(fstrBillType) = '销售欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, null as fstr1, null as fstr2,
       null as fdbl1, null as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from YsYfAdjust
 where trim(fstrBillType) in ('应收款', '销售欠票');
