-- Payables: advance closes as their own postings; one declared type per column of the payable and
-- the receivable postings; speed of the payables reports and of the receivables ageing over years
-- of bills, with the same figures. See README.md, Payables and Receivables reports.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The payable postings (as in 0076, every column in its order and of the type it had). Each
-- branch casts each column to that one type: where the branches differed (a supplier code of
-- varchar in the bills and text in the adjustments) the planner could not push a condition on the
-- column into the branches, so that one supplier's statement read every supplier's postings.
-- Closing a payment's unused advance is a row of its own ("预付款结清"): the money stays paid but
-- no longer stands against the payable, which rises by the remainder closed, on both bases.
drop view if exists cwgl_calcyfk;
create view cwgl_calcyfk as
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
 where l.fstrSide = '应付' and trim(l.fstrSourceType) = '预付款';

create index if not exists Cwgl_AlterWqLog_Party on Cwgl_AlterWqLog (fstrPartyID);

-- The payables' postings (as in 0076) leave the orders out by their bill type, which is a fixed
-- value in every branch but the adjustments', so the planner drops the orders' branch and tests
-- nothing per receipt (their kind is worked out from each receipt's fstr4).
create or replace function cwgl_yfk_rows(stype varchar, sid varchar default '')
returns table (fstrSupplyID varchar, fstrSupplyName varchar, fstrKind varchar, fstrBillNo varchar,
               fdatMakeDate timestamp, fdatJsDate timestamp, fdblBillMoney numeric, fdblAmount numeric,
               fdblQp numeric) as $$
    select trim(v.fstrSupplyid)::varchar, v.fstrSupplyName::varchar, v.fstrKind::varchar, v.fstrBillNo::varchar,
           v.fdatMakedate::timestamp, coalesce(v.fdatJsDate, v.fdatMakedate)::timestamp, v.fdblBillMoney::numeric,
           case when trim(coalesce(stype, '')) = '采购发票' then v.fdblFpAmount else v.fdblRkAmount end,
           v.fdblQpAmount
      from cwgl_calcyfk v
     where coalesce(v.fbitIscheck, 0) <> 0
       and v.fstrBillType <> '采购订单'
       and (coalesce(sid, '') = '' or v.fstrSupplyid = sid)
    union all
    select trim(i.fstrSupplyID)::varchar, i.fstrSupplyName::varchar, '期初应付'::varchar, ''::varchar,
           cwgl_yfk_opening_date(), cwgl_yfk_opening_date(),
           coalesce(i.fdblQmsl, 0),
           coalesce(i.fdblQmsl, 0) + case when trim(coalesce(stype, '')) = '采购发票' then 0 else coalesce(i.fdblQmykp, 0) end,
           coalesce(i.fdblQmykp, 0)
      from SupplyINIT i
     where (coalesce(i.fdblQmsl, 0) <> 0 or coalesce(i.fdblQmykp, 0) <> 0)
       and (coalesce(sid, '') = '' or i.fstrSupplyID = sid);
$$ language sql stable;

-- The receivables postings (as in 0089, every column in its order and of the type it had), with
-- the same one type per column in every branch: a condition on the customer reaches each bill's
-- customer index (the customer statement, the balance before a day, the in-use check).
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

-- The payables summary in two parts, as the receivables statistics: the payable and 欠票 of each
-- supplier before the period (two sums over the bills of the years before) and the period's bills
-- by kind (read through the make-date indexes); the closing figures are the two added (without a
-- start every bill up to the end is in the closing figures and none in the period's). Each part
-- is summed per supplier and the name its bills carry, so the name filter and the groups see what
-- they saw row by row. The dates and the basis are worked out once, before the bills are read.
create or replace function SP_Cwgl_Rpt_YfkList(STARTDATE varchar, ENDDATE varchar, JZRQ varchar default '', CNAME varchar default '',
                                               sType varchar default '', tjType varchar default '')
returns table (FSTRCGNAME varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLSQCYF numeric, FDBLSQCYKP numeric,
               FDBLSBQRK numeric, FDBLSBQTH numeric, FDBLSBQKP numeric, FDBLSBQFK numeric, FDBLSBQTK numeric,
               FDBLSBQTZ numeric, FDBLSBQFPTZ numeric, FDBLSQMYF numeric, FDBLSQMWKP numeric) as $$
declare
    v_s timestamp := cast(nullif(trim(STARTDATE), '') as date);
    v_e timestamp := cast(nullif(trim(ENDDATE), '') as date) + 1;
    v_by_supplier boolean := tjType = '按供应商';
    v_name varchar := coalesce(CNAME, '');
begin
    if coalesce(tjType, '') not in ('按供应商', '按采购人员') or v_e is null then
        return;
    end if;
    return query
    with parts as (
        select x.fstrSupplyID as sid, x.fstrSupplyName as rname, sum(x.fdblAmount) as qcyf, sum(x.fdblQp) as qcykp,
               0::numeric as rk, 0::numeric as th, 0::numeric as kp, 0::numeric as fk, 0::numeric as tk, 0::numeric as tz,
               0::numeric as fptz, sum(x.fdblAmount) as qmyf, sum(x.fdblQp) as qmwkp
          from cwgl_yfk_rows(sType) x
         where x.fdatMakeDate < v_s and x.fdatMakeDate < v_e
         group by 1, 2
        union all
        select x.fstrSupplyID, x.fstrSupplyName, 0, 0,
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind in ('采购入库', '发外入库')), 0),
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind = '采购退货'), 0),
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind = '采购发票'), 0),
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind = '付款单'), 0),
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind = '退款单'), 0),
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind in ('调整单', '预付款结清')), 0),
               coalesce(sum(x.fdblBillMoney) filter (where x.inside and x.fstrKind = '发票调整'), 0),
               sum(x.fdblAmount), sum(x.fdblQp)
          from (select y.*, v_s is not null as inside from cwgl_yfk_rows(sType) y) x
         where x.fdatMakeDate >= coalesce(v_s, '-infinity'::timestamp) and x.fdatMakeDate < v_e
         group by 1, 2
    ), r as (
        select t.*, coalesce(nullif(trim(p.fstrCgName), ''), '') as buyer, coalesce(p.fstrSupplyName, t.rname) as sname
          from parts t
          left join Supply p on p.fstrSupplyID = t.sid
         where v_name = '' or coalesce(p.fstrSupplyName, t.rname) like '%' || v_name || '%'
    ), g as (
        select case when v_by_supplier then r.sid else '' end as cid,
               case when v_by_supplier then max(r.sname) else '' end as cname,
               max(r.buyer) as buyer,
               sum(r.qcyf) as qcyf, sum(r.qcykp) as qcykp, sum(r.rk) as rk, sum(r.th) as th, sum(r.kp) as kp,
               sum(r.fk) as fk, sum(r.tk) as tk, sum(r.tz) as tz, sum(r.fptz) as fptz, sum(r.qmyf) as qmyf,
               sum(r.qmwkp) as qmwkp
          from r
         group by case when v_by_supplier then r.sid else '' end,
                  case when v_by_supplier then '' else r.buyer end
    )
    select g.buyer::varchar, g.cid::varchar, g.cname::varchar,
           round(coalesce(g.qcyf, 0), 2), round(coalesce(g.qcykp, 0), 2), round(coalesce(g.rk, 0), 2),
           round(coalesce(g.th, 0), 2), round(coalesce(g.kp, 0), 2), round(coalesce(g.fk, 0), 2),
           round(coalesce(g.tk, 0), 2), round(coalesce(g.tz, 0), 2), round(coalesce(g.fptz, 0), 2),
           round(coalesce(g.qmyf, 0), 2), round(coalesce(g.qmwkp, 0), 2)
      from g
     order by g.buyer, g.cid;
end
$$ language plpgsql stable;

-- The supplier statement (as in 0072) of the one supplier asked for: run with that supplier as a
-- value, the postings are read through each bill's supplier index instead of every supplier's.
-- An empty supplier gives no rows.
create or replace function SP_Cwgl_Rpt_SupplyDzbDetail(SUPPLYID varchar, stType varchar, STARTDATE varchar, ENDDATE varchar)
returns table (IDS bigint, tallyDATE timestamp, BILLNO varchar, billtype varchar, PSTYLE varchar, PQUANTITY numeric,
               PUNIT varchar, Pprice numeric, PMONEY numeric, PJNO varchar, KPMONEY numeric, YSMONEY numeric,
               SKMONEY numeric, QMMONEY numeric) as $$
declare
    v_sid varchar := trim(coalesce(SUPPLYID, ''));
    v_s timestamp := cast(nullif(trim(STARTDATE), '') as date);
    v_e timestamp := cast(nullif(trim(ENDDATE), '') as date) + 1;
    v_open numeric;
begin
    if v_sid = '' then
        return;
    end if;
    select coalesce(sum(r.fdblAmount), 0) into v_open
      from cwgl_yfk_rows(stType, v_sid) r
     where r.fdatMakeDate < v_s;
    return query
    with bills as (
        select r.*, row_number() over (order by r.fdatMakeDate, r.fstrBillNo, r.fstrKind) as n
          from cwgl_yfk_rows(stType, v_sid) r
         where r.fdatMakeDate >= v_s and r.fdatMakeDate < v_e and r.fstrKind <> '期初应付'
    ), running as (
        select bl.*, v_open + sum(bl.fdblAmount) over (order by bl.n) as qm from bills bl
    ), lines as (
        select d.RKD as no, d.fintOrder as ord, d.fstrProductName || coalesce(' ' || nullif(trim(d.fstrProductStyle), ''), '') as style,
               d.fdblProductQuantity as qty, d.fstrProductUnit as unit, d.fdblProductPrice as price, d.fdblProductMoney as money
          from IWarehouseDetail d where d.RKD in (select b.fstrBillNo from bills b)
        union all
        select d.RIW, d.fintOrder, d.fstrProductName || coalesce(' ' || nullif(trim(d.fstrProductStyle), ''), ''),
               d.fdblProductQuantity, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductMoney
          from REIWarehouseDetail d where d.RIW in (select b.fstrBillNo from bills b)
        union all
        select d.CFD, d.fintOrder, d.fstrProductName || coalesce(' ' || nullif(trim(d.fstrProductStyle), ''), ''),
               d.fdblProductQuantity, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductMoney
          from Cggl_CgglFareDetail d where d.CFD in (select b.fstrBillNo from bills b)
    )
    select x.* from (
        select 0::bigint as k, v_s as d, ''::varchar, '期初余额'::varchar, null::varchar, null::numeric,
               null::varchar, null::numeric, null::numeric, null::varchar, null::numeric, null::numeric, null::numeric,
               round(v_open, 2)
        union all
        select rn.n * 10000, rn.fdatMakeDate, rn.fstrBillNo, rn.fstrKind, null, null, null, null, null, null,
               case when rn.fstrKind = '采购发票' then round(rn.fdblBillMoney, 2) end,
               case when rn.fstrKind in ('付款单') then null else round(rn.fdblAmount, 2) end,
               case when rn.fstrKind in ('付款单') then round(-rn.fdblAmount, 2) end,
               round(rn.qm, 2)
          from running rn
        union all
        select rn.n * 10000 + l.ord, null, null, null, l.style::varchar, l.qty, l.unit::varchar, l.price, l.money, null,
               null, null, null, null
          from running rn join lines l on l.no = rn.fstrBillNo
         where rn.fstrKind in ('采购入库', '发外入库', '采购退货', '采购发票')
    ) x order by x.k;
end
$$ language plpgsql stable;

-- The payables ageing (as in 0072): the payable and 欠票 at the end of c, and the open items made
-- by c in their buckets, each summed per supplier before the suppliers' cards are joined. c and
-- the days that bound the buckets (the first day of the month after c, c − 30, c − 60 …) are
-- worked out once, so each item is only compared with fixed days.
create or replace function SP_Cwgl_YfkZlfx(Jzdate varchar, sType varchar default '', tjType varchar default '')
returns table (FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fdblqp numeric, FDBLQMYS numeric, FDBLCur numeric,
               FDBLCur30 numeric, FDBL0_30 numeric, FDBL30_60 numeric, FDBL60_90 numeric, FDBL90_120 numeric,
               fdbl120 numeric) as $$
declare
    v_c date := coalesce(cast(nullif(trim(Jzdate), '') as date), current_date);
    v_upto timestamp := v_c + 1;
    v_next date := cast(date_trunc('month', v_c) + interval '1 month' as date);
    v_by_supplier boolean := tjType = '按供应商';
begin
    if coalesce(tjType, '') not in ('按供应商', '按采购人员') then
        return;
    end if;
    return query
    with f as (
        select x.fstrSupplyID as sid, sum(x.fdblAmount) as qm, sum(x.fdblQp) as qp,
               0::numeric as cur, 0::numeric as fut, 0::numeric as b30, 0::numeric as b60, 0::numeric as b90,
               0::numeric as b120, 0::numeric as over
          from cwgl_yfk_rows(sType) x
         where x.fdatMakeDate < v_upto
         group by x.fstrSupplyID
        union all
        select o.sid, 0, 0,
               sum(case when o.js > v_c and o.js < v_next then o.v else 0 end),
               sum(case when o.js >= v_next then o.v else 0 end),
               sum(case when o.js <= v_c and o.js >= v_c - 30 then o.v else 0 end),
               sum(case when o.js < v_c - 30 and o.js >= v_c - 60 then o.v else 0 end),
               sum(case when o.js < v_c - 60 and o.js >= v_c - 90 then o.v else 0 end),
               sum(case when o.js < v_c - 90 and o.js >= v_c - 120 then o.v else 0 end),
               sum(case when o.js < v_c - 120 then o.v else 0 end)
          from (select i.fstrSupplyID as sid, i.fdblwq as v, i.fdatjsDate::date as js
                  from cwgl_yfk_open_items(sType) i
                 where i.fdatMakeDate < v_upto
                offset 0) o
         group by o.sid
    ), s as (
        select coalesce(nullif(trim(p.fstrCgName), ''), '') as buyer, coalesce(p.fstrSupplyName, '') as sname, f.*
          from f left join Supply p on p.fstrSupplyID = f.sid
    )
    select max(s.buyer)::varchar, (case when v_by_supplier then s.sid else '' end)::varchar,
           (case when v_by_supplier then max(s.sname) else '' end)::varchar,
           round(sum(s.qp), 2), round(sum(s.qm), 2), round(sum(s.cur), 2), round(sum(s.fut), 2), round(sum(s.b30), 2),
           round(sum(s.b60), 2), round(sum(s.b90), 2), round(sum(s.b120), 2), round(sum(s.over), 2)
      from s
     group by case when v_by_supplier then s.sid else s.buyer end, case when v_by_supplier then s.sid else '' end
     order by 1, 2;
end
$$ language plpgsql stable;

-- The report functions replaced here run without JIT compiling, as in 0089 (replacing a function
-- drops its settings), and with room to sum the suppliers in memory rather than sort the bills
-- on disk first.
alter function SP_Cwgl_Rpt_YfkList set jit = off;
alter function SP_Cwgl_Rpt_YfkList set work_mem = '32MB';
alter function SP_Cwgl_YfkZlfx set jit = off;
alter function SP_Cwgl_YfkZlfx set work_mem = '32MB';
alter function SP_Cwgl_Rpt_SupplyDzbDetail set jit = off;

-- The receivables ageing and by-month figures (as in 0071), worked out from c once: c, the first
-- day of the month after c, the days that bound the buckets and the months made are fixed values
-- before the open items and the bills are read, so each item is only compared with them.
create or replace function cwgl_ar_ageing(Jzdate varchar, sType varchar, month0 date)
returns table (fstrkhsort varchar, FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fstrkhsx varchar,
               fdblqp numeric, FDBLQMYS numeric, FDBLCur numeric, FDBLCur30 numeric, FDBL0_30 numeric, FDBL30_60 numeric,
               FDBL60_90 numeric, FDBL90_120 numeric, fdbl120 numeric,
               fdblOpening numeric, fdblM0 numeric, fdblM1 numeric, fdblM2 numeric, fdblM3 numeric, fdblM4 numeric) as $$
declare
    v_c date := coalesce(nullif(trim(Jzdate), '')::date, current_date);
    v_upto timestamp := v_c + 1;
    v_next date := cast(date_trunc('month', v_c) + interval '1 month' as date);
    v_m0 date := cast(date_trunc('month', coalesce(month0, v_c)) as date);
    v_m1 timestamp := v_m0 - interval '1 month';
    v_m2 timestamp := v_m0 - interval '2 month';
    v_m3 timestamp := v_m0 - interval '3 month';
begin
    return query
    with i as (
        select o.fstrCustomerID as cid, o.fstrsType as kind, o.fdblwq as v, o.fdatMakeDate as made,
               coalesce(o.fdatjsDate, o.fdatMakeDate)::date as js
          from cwgl_ar_open_items(sType, null, v_c) o
    ), a as (
        select i.cid,
               sum(i.v) as qmys,
               sum(case when i.js >= v_next then i.v else 0 end) as cur30,
               sum(case when i.js > v_c and i.js < v_next then i.v else 0 end) as cur,
               sum(case when i.js <= v_c and i.js >= v_c - 30 then i.v else 0 end) as b0,
               sum(case when i.js <= v_c - 31 and i.js >= v_c - 60 then i.v else 0 end) as b30,
               sum(case when i.js <= v_c - 61 and i.js >= v_c - 90 then i.v else 0 end) as b60,
               sum(case when i.js <= v_c - 91 and i.js >= v_c - 120 then i.v else 0 end) as b90,
               sum(case when i.js < v_c - 120 then i.v else 0 end) as b120,
               sum(case when i.kind = '期初应收' then i.v else 0 end) as op,
               sum(case when i.kind <> '期初应收' and i.made >= v_m0 then i.v else 0 end) as m0,
               sum(case when i.kind <> '期初应收' and i.made >= v_m1 and i.made < v_m0 then i.v else 0 end) as m1,
               sum(case when i.kind <> '期初应收' and i.made >= v_m2 and i.made < v_m1 then i.v else 0 end) as m2,
               sum(case when i.kind <> '期初应收' and i.made >= v_m3 and i.made < v_m2 then i.v else 0 end) as m3,
               sum(case when i.kind <> '期初应收' and i.made < v_m3 then i.v else 0 end) as m4
          from i group by i.cid
    ), q as (
        select v.fstrCustomerid as cid, sum(v.fdblQpSigned) as qp
          from cwgl_calcysk v
         where coalesce(v.fbitIscheck, 0) <> 0 and v.fdatMakedate < v_upto and v.fdblQpSigned <> 0
         group by v.fstrCustomerid
    )
    select coalesce(k.fstrCustomerParentID, '')::varchar, coalesce(k.Fstrobligate2, '')::varchar,
           coalesce(a.cid, q.cid)::varchar, coalesce(k.fstrCustomerName, '')::varchar, coalesce(k.fstrProperty1, '')::varchar,
           round(coalesce(q.qp, 0), 2), round(coalesce(a.qmys, 0), 2), round(coalesce(a.cur, 0), 2), round(coalesce(a.cur30, 0), 2),
           round(coalesce(a.b0, 0), 2), round(coalesce(a.b30, 0), 2), round(coalesce(a.b60, 0), 2), round(coalesce(a.b90, 0), 2),
           round(coalesce(a.b120, 0), 2), round(coalesce(a.op, 0), 2), round(coalesce(a.m0, 0), 2), round(coalesce(a.m1, 0), 2),
           round(coalesce(a.m2, 0), 2), round(coalesce(a.m3, 0), 2), round(coalesce(a.m4, 0), 2)
      from a full join q on q.cid = a.cid
      left join Customer k on k.fstrCustomerID = coalesce(a.cid, q.cid)
     where coalesce(a.qmys, 0) <> 0 or coalesce(q.qp, 0) <> 0 or coalesce(a.op, 0) <> 0;
end
$$ language plpgsql stable;

alter function cwgl_ar_ageing set work_mem = '32MB';
