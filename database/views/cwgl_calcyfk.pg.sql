-- The payable postings (every column in its order, one declared type per column in
-- every branch), with the hand changes appended. A receipt's change moves its fdblwqJE1, the
-- receipt basis's open item; an invoice's moves its fdblwqje1, the invoice basis's: each counts
-- on the basis its source names only, and leaves the un-invoiced figure alone.
create or replace view cwgl_calcyfk as
select cast(RKD as varchar(15)) as fstrBillNo, cast(fstrSupplyID as varchar) as fstrSupplyid,
       cast(fstrSupplyName as varchar) as fstrSupplyName, cast(fdblBillMoney as numeric) as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('入库单' as varchar(20)) as fstrBillType, cast(0 as numeric) as fdblSkMoney,
       0 as fdblKpMoney, cast(fstrMemo as varchar) as fstrmemo, cast(null as varchar) as fstr1, cast(fstr2 as varchar) as fstr2,
       cast(fdbl1 as numeric) as fdbl1, cast(fdbl2 as numeric) as fdbl2, cast(fstrMakePerson as varchar) as fstrMakePerson,
       fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast(case when trim(coalesce(fstr4, '')) = '发外入库' then '发外入库' else '采购入库' end as varchar(20)) as fstrKind,
       fdatJsdate as fdatJsDate,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)) as fdblRkAmount,
       cast(0 as numeric(18,4)) as fdblFpAmount,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)) as fdblQpAmount
  from IWarehouseMaster
union all
select cast(RIW as varchar(15)), cast(fstrSupplyID as varchar), cast(fstrSupplyName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('退货单' as varchar(20)), cast(0 as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('采购退货' as varchar(20)), fdatJsdate,
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(0 as numeric(18,4)),
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4))
  from REIWarehouseMaster
union all
select cast(CFD as varchar(15)), cast(fstrSupplyID as varchar), cast(fstrSupplyName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('采购发票' as varchar(20)),
       cast(case when coalesce(fbitIsCheck, 0) <> 0 then coalesce(fdblBillMoney, 0) - coalesce(fdblwqje1, 0) else 0 end as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('采购发票' as varchar(20)), fdatjsDate,
       cast(0 as numeric(18,4)), cast(coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4))
  from Cggl_CgglFareMaster
union all
select cast(FKD as varchar(15)), cast(fstrSupplyID as varchar), cast(fstrSupplyName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('付款单' as varchar(20)), cast(fdblBillMoney as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('付款单' as varchar(20)), fdatMakeDate,
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(0 as numeric(18,4))
  from StockSettleMaster
 where coalesce(trim(fstrBillType), '') in ('', '供应商')
union all
select cast(SKD as varchar(15)), cast(fstrCustomerID as varchar), cast(fstrCustomerName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('退款单' as varchar(20)), cast(fdblBillMoney as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('退款单' as varchar(20)), fdatMakeDate,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(0 as numeric(18,4))
  from SaleSettleMaster
 where trim(fstrBillType) = '供应商'
union all
select cast(TJD as varchar(15)), cast(fstrID as varchar), cast(fstrName as varchar), cast(fdblBILLMoney as numeric),
       fdatMakeDate, case when trim(fstrBillType) = '采购欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end,
       cast(0 as numeric),
       0, cast(fstrMemo as varchar), cast(null as varchar), cast(null as varchar),
       cast(null as numeric), cast(null as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       case when trim(fstrBillType) = '采购欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end,
       fdatMakeDate,
       cast(case when trim(fstrBillType) = '应付款' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4)),
       cast(case when trim(fstrBillType) = '应付款' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4)),
       cast(case when trim(fstrBillType) = '采购欠票' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4))
  from YsYfAdjust
 where trim(fstrBillType) in ('应付款', '采购欠票')
union all
select cast(SOD as varchar(15)), cast(fstrSupplyID as varchar), cast(fstrSupplyName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('采购订单' as varchar(20)), cast(0 as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('采购订单' as varchar(20)), fdatJHDate,
       cast(0 as numeric(18,4)), cast(0 as numeric(18,4)), cast(0 as numeric(18,4))
  from StockOrderMaster
union all
-- Closing a payment's unused advance (the log records its remainder before, and 0 after).
select cast(left(l.fstrBillNo, 15) as varchar(15)), cast(l.fstrPartyID as varchar), cast(p.fstrSupplyName as varchar),
       cast(coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0) as numeric),
       l.fdatMakeDate, cast('预付款结清' as varchar(20)), cast(0 as numeric),
       0, cast(null as varchar), cast(null as varchar), cast(null as varchar),
       cast(null as numeric), cast(null as numeric), cast(l.fstrUser as varchar), cast(1 as smallint), cast('已审核' as varchar(20)),
       cast('预付款结清' as varchar(20)), l.fdatMakeDate,
       cast(coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0) as numeric(18,4)),
       cast(coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0) as numeric(18,4)), cast(0 as numeric(18,4))
  from Cwgl_AlterWqLog l
  left join Supply p on p.fstrSupplyID = l.fstrPartyID
 where l.fstrSide = '应付' and trim(l.fstrSourceType) = '预付款'
union all
-- A hand change of a receipt's or an invoice's open amount (the log records it before and after).
select cast(left(l.fstrBillNo, 15) as varchar(15)), cast(l.fstrPartyID as varchar), cast(p.fstrSupplyName as varchar),
       cast(coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0) as numeric),
       l.fdatMakeDate, cast('余额调整' as varchar(20)), cast(0 as numeric),
       0, cast(null as varchar), cast(null as varchar), cast(null as varchar),
       cast(null as numeric), cast(null as numeric), cast(l.fstrUser as varchar), cast(1 as smallint), cast('已审核' as varchar(20)),
       cast('余额调整' as varchar(20)), l.fdatMakeDate,
       cast(case when trim(l.fstrSourceType) = '采购发票' then 0
                 else coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0) end as numeric(18,4)),
       cast(case when trim(l.fstrSourceType) = '采购发票' then coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0)
                 else 0 end as numeric(18,4)),
       cast(0 as numeric(18,4))
  from Cwgl_AlterWqLog l
  left join Supply p on p.fstrSupplyID = l.fstrPartyID
 where l.fstrSide = '应付' and trim(l.fstrSourceType) in ('采购入库', '发外入库', '采购发票');
