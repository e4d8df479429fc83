-- Receivables: advance closes as their own postings; speed of the receivables and payables
-- reports over years of bills, with the same figures.
-- See README.md, Receivables reports.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The receivables postings (as in 0071, every column in its order) show each closing of a
-- receipt's unused advance as a row of its own ("预收款结清"), so the statement, the statistics and
-- the balance agree with the closing receivable after a close.
create or replace view cwgl_calcysk as
select CKD as fstrBillNo, fstrCustomerID as fstrCustomerid, fstrCustomerName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('送货单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstr4 as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('送货单' as varchar(10)) as fstrBasis, coalesce(fdblBillMoney, 0)::numeric as fdblSigned,
       coalesce(fdblBillMoney, 0)::numeric as fdblQpSigned, fdatJsdate as fdatJsdate
  from OWarehouseMaster
union all
select ROW as fstrBillNo, fstrCustomerID as fstrCustomerid, fstrCustomerName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退货单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrmemo as fstrmemo, fstr1 as fstr1, null as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('送货单' as varchar(10)), -coalesce(fdblBillMoney, 0)::numeric, -coalesce(fdblBillMoney, 0)::numeric, fdatJsdate
  from ReOWarehouseMaster
union all
select SSD as fstrBillNo, fstrCustomerID as fstrCustomerid, fstrCustomerName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('销售发票' as varchar(20)) as fstrBillType, coalesce(fdblSkMoney, 0) as fdblSkMoney,
       0 as fdblKpMoney, fstrStockPerson as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('销售发票' as varchar(10)), coalesce(fdblBillMoney, 0)::numeric, -coalesce(fdblBillMoney, 0)::numeric, fdatjsDate
  from SaleBillMaster
union all
select SKD as fstrBillNo, fstrCustomerID as fstrCustomerid, fstrCustomerName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('收款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('' as varchar(10)), -coalesce(fdblBillMoney, 0)::numeric, 0::numeric, fdatMakeDate
  from SaleSettleMaster
 where coalesce(trim(fstrBillType), '') in ('', '客户')
union all
select FKD as fstrBillNo, fstrSupplyID as fstrCustomerid, fstrSupplyName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('' as varchar(10)), coalesce(fdblBillMoney, 0)::numeric, 0::numeric, fdatMakeDate
  from StockSettleMaster
 where trim(fstrBillType) = '客户'
union all
select TJD as fstrBillNo, fstrID as fstrCustomerid, fstrName as fstrCustomerName, fdblBILLMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, case when trim(fstrBillType) = '销售欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, null as fstr1, null as fstr2,
       null as fdbl1, null as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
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
select cast(left(i.fstrCustomerID, 15) as varchar(15)), i.fstrCustomerID, i.fstrCustomerName, i.amount::numeric(18,4),
       cwgl_opening_date_ysk()::timestamp(0), cast('期初应收' as varchar(20)), 0, 0, null::text, null::varchar, null::varchar(50),
       null::numeric(18,4), null::numeric(18,4), null::text, cast(1 as smallint), cast('已审核' as varchar(20)),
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
select cast(left(l.fstrBillNo, 15) as varchar(15)), l.fstrPartyID, k.fstrCustomerName, (coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0))::numeric(18,4),
       l.fdatMakeDate, cast('余额调整' as varchar(20)), 0, 0, null::text, null::varchar, null::varchar(50),
       null::numeric(18,4), null::numeric(18,4), l.fstrUser::text, cast(1 as smallint), cast('已审核' as varchar(20)),
       cast(trim(l.fstrSourceType) as varchar(10)), (coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0))::numeric, 0::numeric, l.fdatMakeDate
  from Cwgl_AlterWqLog l
  left join Customer k on k.fstrCustomerID = l.fstrPartyID
 where l.fstrSide = '应收' and trim(l.fstrSourceType) in ('送货单', '销售发票')
union all
-- Closing a receipt's unused advance (the log records its remainder before, and 0 after): the
-- money stays received but no longer stands against the receivable, which rises by the remainder.
select cast(left(l.fstrBillNo, 15) as varchar(15)), l.fstrPartyID, k.fstrCustomerName, (coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0))::numeric(18,4),
       l.fdatMakeDate, cast('预收款结清' as varchar(20)), 0, 0, null::text, null::varchar, null::varchar(50),
       null::numeric(18,4), null::numeric(18,4), l.fstrUser::text, cast(1 as smallint), cast('已审核' as varchar(20)),
       cast('' as varchar(10)), (coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0))::numeric, 0::numeric, l.fdatMakeDate
  from Cwgl_AlterWqLog l
  left join Customer k on k.fstrCustomerID = l.fstrPartyID
 where l.fstrSide = '应收' and trim(l.fstrSourceType) = '预收款';


-- The statistics read the postings in two parts: the opening balance and 欠票 of each customer
-- before the period (two sums over the bills of the years before), and the period's bills by
-- kind (read through the make-date indexes). The closing figures are the opening ones plus the
-- period's. The bounds are written into each part rather than taken from a shared subquery, so
-- that the planner puts them into every scan of the postings.
create or replace function cwgl_ar_statistics(STARTDATE varchar, ENDDATE varchar, sType varchar)
returns table (FSTRSORT varchar, FSTRYWY varchar, FSTRCID varchar, FSTRCNAME varchar, FSTRSX varchar,
               FDBLCQCYS numeric, FDBLCQCYKP numeric, FDBLCBQXS numeric, FDBLCBQTH numeric, FDBLCBQKP numeric,
               FDBLCBQSK numeric, FDBLCBQTK numeric, FDBLCBQTZ numeric, FDBLCBQFPTZ numeric, FDBLCQMYS numeric,
               FDBLCQMWKP numeric) as $$
    with b as (
        select v.fstrCustomerid as cid,
               sum(case when coalesce(v.fstrBasis, '') in ('', case when trim(coalesce(sType, '')) = '送货单' then '送货单' else '销售发票' end)
                        then v.fdblSigned else 0 end) as qcys,
               sum(v.fdblQpSigned) as qckp
          from cwgl_calcysk v
         where coalesce(v.fbitIscheck, 0) <> 0
           and v.fdatMakedate < coalesce(nullif(trim(STARTDATE), '')::date, date '1900-01-01')::timestamp
         group by v.fstrCustomerid
    ), i as (
        select v.fstrCustomerid as cid,
               sum(case when v.fstrBillType = '送货单' then v.fdblBillMoney else 0 end) as xs,
               sum(case when v.fstrBillType = '退货单' then v.fdblBillMoney else 0 end) as th,
               sum(case when v.fstrBillType = '销售发票' then v.fdblBillMoney else 0 end) as kp,
               sum(case when v.fstrBillType = '收款单' then v.fdblBillMoney else 0 end) as sk,
               sum(case when v.fstrBillType = '退款单' then v.fdblBillMoney else 0 end) as tk,
               sum(case when v.fstrBillType in ('调整单', '余额调整', '预收款结清') and v.counts then v.fdblSigned else 0 end) as tz,
               sum(case when v.fstrBillType = '发票调整' then v.fdblBillMoney else 0 end) as fptz,
               sum(case when v.counts then v.fdblSigned else 0 end) as ys,
               sum(v.fdblQpSigned) as qp
          from (select x.*,
                       coalesce(x.fstrBasis, '') in ('', case when trim(coalesce(sType, '')) = '送货单' then '送货单' else '销售发票' end) as counts
                  from cwgl_calcysk x
                 where coalesce(x.fbitIscheck, 0) <> 0
                   and x.fdatMakedate >= coalesce(nullif(trim(STARTDATE), '')::date, date '1900-01-01')::timestamp
                   and x.fdatMakedate < (coalesce(nullif(trim(ENDDATE), '')::date, current_date) + 1)::timestamp) v
         group by v.fstrCustomerid
    ), c as (
        select coalesce(b.cid, i.cid) as cid, coalesce(b.qcys, 0) as qcys, coalesce(b.qckp, 0) as qckp,
               coalesce(i.xs, 0) as xs, coalesce(i.th, 0) as th, coalesce(i.kp, 0) as kp, coalesce(i.sk, 0) as sk,
               coalesce(i.tk, 0) as tk, coalesce(i.tz, 0) as tz, coalesce(i.fptz, 0) as fptz,
               coalesce(b.qcys, 0) + coalesce(i.ys, 0) as qmys, coalesce(b.qckp, 0) + coalesce(i.qp, 0) as qmkp
          from b full join i on i.cid = b.cid
    )
    select coalesce(k.fstrCustomerParentID, '')::varchar, coalesce(k.Fstrobligate2, '')::varchar, c.cid::varchar,
           coalesce(k.fstrCustomerName, '')::varchar, coalesce(k.fstrProperty1, '')::varchar,
           round(c.qcys, 2), round(c.qckp, 2), round(c.xs, 2), round(c.th, 2), round(c.kp, 2), round(c.sk, 2),
           round(c.tk, 2), round(c.tz, 2), round(c.fptz, 2), round(c.qmys, 2), round(c.qmkp, 2)
      from c left join Customer k on k.fstrCustomerID = c.cid
     where c.qcys <> 0 or c.qckp <> 0 or c.xs <> 0 or c.th <> 0 or c.kp <> 0 or c.sk <> 0 or c.tk <> 0 or c.tz <> 0
        or c.fptz <> 0 or c.qmys <> 0 or c.qmkp <> 0;
$$ language sql stable;

-- The money bills whose lines count in the balances: the audited receipts, payments and
-- transfers. One bill is asked for by cwgl_bill_audited; the balances of every account take the
-- whole set at once (one pass over the bills instead of three look-ups per money line).
create or replace function cwgl_audited_money_bills() returns table (no varchar) as $$
    select SKD::varchar from SaleSettleMaster where coalesce(fbitIsCheck, 0) <> 0
    union all
    select FKD::varchar from StockSettleMaster where coalesce(fbitIsCheck, 0) <> 0
    union all
    select CTD::varchar from CwTran where coalesce(fbitIscheck, 0) <> 0;
$$ language sql stable;

create or replace function cwgl_bill_audited(no varchar) returns boolean as $$
    select exists (select 1 from cwgl_audited_money_bills() b where b.no = cwgl_bill_audited.no);
$$ language sql stable;

create or replace function cwgl_account_balances(d date)
returns table (CwBankName varchar, fdblBalance numeric) as $$
    with moved as (
        select coalesce(nullif(trim(w.CwBankName), ''), '现金') as account,
               sum(coalesce(w.CwInMoney, 0) - coalesce(w.CwOutMoney, 0)) as amount
          from WasteBook w
         where w.FdatMakeDate < d + 1 and w.BillNo in (select b.no from cwgl_audited_money_bills() b)
         group by 1
    ), accounts as (
        select trim(CwName) as account from CwBalance
        union
        select account from moved
    )
    select a.account::varchar,
           round(coalesce((select sum(coalesce(b.CwMoney, 0)) from CwBalance b where trim(b.CwName) = a.account), 0)
                 + coalesce((select m.amount from moved m where m.account = a.account), 0), 4)
      from accounts a;
$$ language sql stable;

-- The report functions the windows call run without JIT compiling: compiling their plans took
-- most of a second and saved nothing on a report's few hundred thousand rows. The helpers they
-- call are left alone, so that their SQL still folds into the caller's plan.
alter function SP_Cwgl_Rpt_YskList set jit = off;
alter function SP_Cwgl_Rpt_YskListDetail set jit = off;
alter function SP_Cwgl_YskZlfx set jit = off;
alter function SP_Final_Rpt_ARPhaseAnalysise set jit = off;
alter function SP_Final_Rpt_ARPhaseAnalysiseDetail set jit = off;
alter function SP_Final_Rpt_ARDetail set jit = off;
alter function SP_Final_Rpt_ARDetail1 set jit = off;
alter function SP_Cwgl_Rpt_CustomerDzbDetail set jit = off;
alter function SP_Cwgl_YskzlfxDetail set jit = off;
alter function SP_Cwgl_Rpt_YfkList set jit = off;
alter function SP_Cwgl_Rpt_SupplyDzbDetail set jit = off;
alter function SP_Cggl_Rpt_Whk set jit = off;
alter function SP_Cwgl_YfkZlfx set jit = off;
alter function SP_Final_Rpt_MatStorListCheck set jit = off;
alter function SP_Cwgl_Rpt_Cash set jit = off;
alter function SP_Cwgl_Rpt_Bank set jit = off;
alter function SP_Cwgl_Rpt_KCPJDetail set jit = off;
