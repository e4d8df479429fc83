-- The receivables postings (every column in its order, one type per column in every branch): a
-- condition on the customer reaches each bill's customer index (the customer statement, the
-- balance before a day, the in-use check).
create or replace view cwgl_calcysk as
select CKD as fstrBillNo, cast(fstrCustomerID as varchar) as fstrCustomerid, cast(fstrCustomerName as varchar) as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('送货单' as varchar(20)) as fstrBillType, cast(0 as numeric) as fdblSkMoney,
       0 as fdblKpMoney, cast(fstr4 as varchar) as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, cast(fstrMakePerson as varchar) as fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('送货单' as varchar(10)) as fstrBasis, coalesce(fdblBillMoney, 0)::numeric as fdblSigned,
       coalesce(fdblBillMoney, 0)::numeric as fdblQpSigned, fdatJsdate as fdatJsdate
  from OWarehouseMaster
union all
select ROW as fstrBillNo, cast(fstrCustomerID as varchar) as fstrCustomerid, cast(fstrCustomerName as varchar) as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退货单' as varchar(20)) as fstrBillType, cast(0 as numeric) as fdblSkMoney,
       0 as fdblKpMoney, cast(fstrmemo as varchar) as fstrmemo, fstr1 as fstr1, null as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('送货单' as varchar(10)), -coalesce(fdblBillMoney, 0)::numeric, -coalesce(fdblBillMoney, 0)::numeric, fdatJsdate
  from ReOWarehouseMaster
union all
select SSD as fstrBillNo, cast(fstrCustomerID as varchar) as fstrCustomerid, cast(fstrCustomerName as varchar) as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('销售发票' as varchar(20)) as fstrBillType, cast(coalesce(fdblSkMoney, 0) as numeric) as fdblSkMoney,
       0 as fdblKpMoney, cast(fstrStockPerson as varchar) as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('销售发票' as varchar(10)), coalesce(fdblBillMoney, 0)::numeric, -coalesce(fdblBillMoney, 0)::numeric, fdatjsDate
  from SaleBillMaster
union all
select SKD as fstrBillNo, cast(fstrCustomerID as varchar) as fstrCustomerid, cast(fstrCustomerName as varchar) as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('收款单' as varchar(20)) as fstrBillType, cast(fdblBillMoney as numeric) as fdblSkMoney,
       0 as fdblKpMoney, cast(fstrMemo as varchar) as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('' as varchar(10)), -coalesce(fdblBillMoney, 0)::numeric, 0::numeric, fdatMakeDate
  from SaleSettleMaster
 where coalesce(trim(fstrBillType), '') in ('', '客户')
union all
select FKD as fstrBillNo, cast(fstrSupplyID as varchar) as fstrCustomerid, cast(fstrSupplyName as varchar) as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退款单' as varchar(20)) as fstrBillType, cast(fdblBillMoney as numeric) as fdblSkMoney,
       0 as fdblKpMoney, cast(fstrMemo as varchar) as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('' as varchar(10)), coalesce(fdblBillMoney, 0)::numeric, 0::numeric, fdatMakeDate
  from StockSettleMaster
 where trim(fstrBillType) = '客户'
union all
select TJD as fstrBillNo, cast(fstrID as varchar) as fstrCustomerid, cast(fstrName as varchar) as fstrCustomerName, fdblBILLMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, case when trim(fstrBillType) = '销售欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end as fstrBillType, cast(0 as numeric) as fdblSkMoney,
       0 as fdblKpMoney, cast(fstrMemo as varchar) as fstrmemo, cast(null as varchar) as fstr1, cast(null as varchar) as fstr2,
       cast(null as numeric) as fdbl1, cast(null as numeric) as fdbl2, cast(fstrMakePerson as varchar), fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('' as varchar(10)),
       case when trim(fstrBillType) = '应收款' then coalesce(fdblBILLMoney, 0) else 0 end::numeric,
       case when trim(fstrBillType) = '销售欠票' then coalesce(fdblBILLMoney, 0) else 0 end::numeric, fdatMakeDate
  from YsYfAdjust
 where trim(fstrBillType) in ('应收款', '销售欠票')
union all
-- The opening receivable on each basis: what is open now plus what audited receipts wrote off it,
-- dated when the openings were taken; the opening sales not yet invoiced go with the delivery
-- basis row (the 欠票 sum reads every row once, whatever the basis).
select cast(left(i.fstrCustomerID, 15) as varchar(15)), cast(i.fstrCustomerID as varchar), cast(i.fstrCustomerName as varchar), i.amount::numeric(18,4),
       cwgl_opening_date_ysk()::timestamp(0), cast('期初应收' as varchar(20)), 0::numeric, 0, null::varchar, null::varchar, null::varchar(50),
       null::numeric(18,4), null::numeric(18,4), null::varchar, cast(1 as smallint), cast('已审核' as varchar(20)),
       cast(i.basis as varchar(10)), i.amount::numeric, i.qp::numeric, cwgl_opening_date_ysk()
  from (select c.fstrCustomerID, c.fstrCustomerName, b.basis,
               case when b.basis = '送货单' then coalesce(c.fdblbalancewai, 0) else coalesce(c.Fdbl1, 0) end
               + coalesce((select sum(case when trim(d.fstr4) = '期初应收' then coalesce(d.fdblSkMoney, 0)
                                           else -coalesce(d.fdblSkMoney, 0) end)
                             from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                            where m.fstrCustomerID = c.fstrCustomerID and coalesce(m.fbitIsCheck, 0) <> 0
                              and coalesce(m.fstrBasis, '') = b.basis and trim(d.fstr4) in ('期初应收', '期初预付')), 0) as amount,
               case when b.basis = '送货单' then coalesce(c.fdblQmykp, 0) else 0 end as qp
          from CustomerINIT c
         cross join (values ('送货单'), ('销售发票')) as b(basis)) i
 where i.amount <> 0 or i.qp <> 0
union all
-- A hand change of a document's open figure moves the receivable by new - old on the day given.
select cast(left(l.fstrBillNo, 15) as varchar(15)), cast(l.fstrPartyID as varchar), cast(k.fstrCustomerName as varchar), (coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0))::numeric(18,4),
       l.fdatMakeDate, cast('余额调整' as varchar(20)), 0::numeric, 0, null::varchar, null::varchar, null::varchar(50),
       null::numeric(18,4), null::numeric(18,4), l.fstrUser::varchar, cast(1 as smallint), cast('已审核' as varchar(20)),
       cast(trim(l.fstrSourceType) as varchar(10)), (coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0))::numeric, 0::numeric, l.fdatMakeDate
  from Cwgl_AlterWqLog l
  left join Customer k on k.fstrCustomerID = l.fstrPartyID
 where l.fstrSide = '应收' and trim(l.fstrSourceType) in ('送货单', '销售发票')
union all
-- Closing a receipt's unused advance (the log records its remainder before, and 0 after): the
-- money stays received but no longer stands against the receivable, which rises by the remainder.
select cast(left(l.fstrBillNo, 15) as varchar(15)), cast(l.fstrPartyID as varchar), cast(k.fstrCustomerName as varchar), (coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0))::numeric(18,4),
       l.fdatMakeDate, cast('预收款结清' as varchar(20)), 0::numeric, 0, null::varchar, null::varchar, null::varchar(50),
       null::numeric(18,4), null::numeric(18,4), l.fstrUser::varchar, cast(1 as smallint), cast('已审核' as varchar(20)),
       cast('' as varchar(10)), (coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0))::numeric, 0::numeric, l.fdatMakeDate
  from Cwgl_AlterWqLog l
  left join Customer k on k.fstrCustomerID = l.fstrPartyID
 where l.fstrSide = '应收' and trim(l.fstrSourceType) = '预收款';
