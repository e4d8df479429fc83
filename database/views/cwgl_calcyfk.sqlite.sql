-- The payable postings of each supplier, the same way round.
create view cwgl_calcyfk as
select RKD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('入库单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, null as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from IWarehouseMaster
union all
select RIW as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退货单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from REIWarehouseMaster
union all
select CFD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('采购发票' as varchar(20)) as fstrBillType, case when coalesce(fbitIsCheck, 0) <> 0 then coalesce(fdblBillMoney, 0) - coalesce(fdblwqje1, 0) else 0 end as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from Cggl_CgglFareMaster
union all
select FKD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('付款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from StockSettleMaster
 where coalesce(trim(fstrBillType), '') in ('', '供应商')
union all
select SKD as fstrBillNo, fstrCustomerID as fstrSupplyid, fstrCustomerName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from SaleSettleMaster
 where trim(fstrBillType) = '供应商'
union all
select TJD as fstrBillNo, fstrID as fstrSupplyid, fstrName as fstrSupplyName, fdblBILLMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, case when trim(fstrBillType) = '采购欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, null as fstr1, null as fstr2,
       null as fdbl1, null as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from YsYfAdjust
 where trim(fstrBillType) in ('应付款', '采购欠票');
