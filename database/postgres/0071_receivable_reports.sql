-- Receivables reports: the postings view gains the basis a row counts on and its signed amounts,
-- the opening rows and the open-figure alterations; the open items at a date (shared by every
-- list of open receivables), the customer statement, the statistics, the ageing and the
-- receivables by month made all read these.

-- The date the customers' opening receivables are dated: the first period marked as holding
-- them, else the first period's start.
create or replace function cwgl_opening_date_ysk() returns timestamp(0) as $$
    select coalesce((select min(fdatYSK) from AccountPeriod where coalesce(fbitIsYSK, 0) <> 0 and fdatYSK is not null),
                    (select min(fdatStart) from AccountPeriod),
                    timestamp '1900-01-01')::timestamp(0);
$$ language sql stable;

-- Existing columns are kept in their order; fstrBasis (the receivables basis the row counts on,
-- empty for both), fdblSigned (what the row adds to the receivable), fdblQpSigned (what it adds
-- to the sales not yet invoiced) and fdatJsdate (its settlement date) are appended.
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
 where l.fstrSide = '应收' and trim(l.fstrSourceType) in ('送货单', '销售发票');

create index if not exists OWarehouseMaster_CustomerMade on OWarehouseMaster (fstrCustomerID, fdatMakeDate);
create index if not exists SaleBillMaster_CustomerMade on SaleBillMaster (fstrCustomerID, fdatMakeDate);
create index if not exists SaleSettleMaster_CustomerMade on SaleSettleMaster (fstrCustomerID, fdatMakeDate);

-- The receivable items open at the end of asof on the basis: the opening row, the basis's audited
-- documents with an open amount, the unused advances of audited receipts (negative) and the
-- audited "应收款" adjustments, for one customer (cid) or all (empty). Their sum is QMYS of
-- SP_Cwgl_YskzlfxDetail; the part settled by asof is its DQYS.
create or replace function cwgl_ar_open_items(sType varchar, cid varchar, asof date)
returns table (DJH varchar, fstrsType varchar, fdatMakeDate timestamp(0), fstrCustomerID varchar, fstrCustomerName varchar,
               fdblBillMoney numeric, fdblwq numeric, fstrSalePerson varchar, fstrFkModeID varchar, fdatjsDate timestamp(0),
               fstrMakePerson varchar, fstrCheckPerson varchar, fdatCheckDate timestamp(0), fstr1 varchar, fstr2 varchar,
               fdbl1 numeric, fdbl2 numeric) as $$
declare
    basis varchar := case when trim(coalesce(sType, '')) = '送货单' then '送货单' else '销售发票' end;
    who varchar := nullif(trim(coalesce(cid, '')), '');
    upto timestamp := (coalesce(asof, current_date) + 1)::timestamp;
begin
    return query
    select ''::varchar, '期初应收'::varchar, cwgl_opening_date_ysk(), c.fstrCustomerID::varchar, c.fstrCustomerName::varchar,
           x.v, x.v, null::varchar, null::varchar, cwgl_opening_date_ysk(), null::varchar, null::varchar, null::timestamp(0),
           null::varchar, null::varchar, null::numeric, null::numeric
      from CustomerINIT c
     cross join lateral (select (case when basis = '送货单' then coalesce(c.fdblbalancewai, 0) else coalesce(c.Fdbl1, 0) end)::numeric as v) x
     where (who is null or c.fstrCustomerID = who) and x.v <> 0;
    if basis = '送货单' then
        return query
        select o.CKD::varchar, '送货单'::varchar, o.fdatMakeDate, o.fstrCustomerID::varchar, o.fstrCustomerName::varchar,
               o.fdblBillMoney::numeric, coalesce(o.fdblwq2, 0)::numeric, o.fstrSalePerson::varchar, o.fstrFkModeid::varchar,
               o.fdatJsdate, o.fstrMakePerson::varchar, o.fstrCheckPerson::varchar, o.fdatCheckDate, o.fstr1::varchar,
               o.fstr2::varchar, o.fdbl1::numeric, o.fdbl2::numeric
          from OWarehouseMaster o
         where (who is null or o.fstrCustomerID = who) and coalesce(o.fbitIsCheck, 0) <> 0 and o.fdatMakeDate < upto
           and coalesce(o.fdblwq2, 0) <> 0;
        return query
        select r.ROW::varchar, '退货单'::varchar, r.fdatMakeDate, r.fstrCustomerID::varchar, r.fstrCustomerName::varchar,
               r.fdblBillMoney::numeric, coalesce(r.fdblwq2, 0)::numeric, r.fstrSalePerson::varchar, r.fstrFkModeid::varchar,
               r.fdatJsdate, r.fstrMakePerson::varchar, r.fstrCheckPerson::varchar, r.fdatCheckDate, r.fstr1::varchar,
               null::varchar, r.fdbl1::numeric, r.fdbl2::numeric
          from ReOWarehouseMaster r
         where (who is null or r.fstrCustomerID = who) and coalesce(r.fbitIsCheck, 0) <> 0 and r.fdatMakeDate < upto
           and coalesce(r.fdblwq2, 0) <> 0;
    else
        return query
        select s.SSD::varchar, '销售发票'::varchar, s.fdatMakeDate, s.fstrCustomerID::varchar, s.fstrCustomerName::varchar,
               s.fdblBillMoney::numeric, (coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0))::numeric,
               s.fstrStockPerson::varchar, s.fstrFkModeid::varchar, s.fdatjsDate, s.fstrMakePerson::varchar,
               s.fstrCheckPerson::varchar, s.fdatCheckDate, s.fstr1::varchar, s.fstr2::varchar, s.fdbl1::numeric, s.fdbl2::numeric
          from SaleBillMaster s
         where (who is null or s.fstrCustomerID = who) and coalesce(s.fbitIsCheck, 0) <> 0 and s.fdatMakeDate < upto
           and coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0) <> 0;
    end if;
    return query
    select k.SKD::varchar, '收款单'::varchar, k.fdatMakeDate, k.fstrCustomerID::varchar, k.fstrCustomerName::varchar,
           k.fdblBillMoney::numeric, -coalesce(k.fdbl4, 0)::numeric, null::varchar, null::varchar, k.fdatMakeDate,
           k.fstrMakePerson::varchar, k.fstrCheckPerson::varchar, k.fdatCheckDate, k.fstr1::varchar, k.fstr2::varchar,
           k.fdbl1::numeric, k.fdbl2::numeric
      from SaleSettleMaster k
     where (who is null or k.fstrCustomerID = who) and coalesce(k.fbitIsCheck, 0) <> 0 and coalesce(k.fbitFk, 0) <> 0
       and k.fdatMakeDate < upto and coalesce(k.fdbl4, 0) <> 0;
    return query
    select a.TJD::varchar, '调整单'::varchar, a.fdatMakeDate, a.fstrID::varchar, a.fstrName::varchar,
           a.fdblBILLMoney::numeric, coalesce(a.fdblBILLMoney, 0)::numeric, null::varchar, null::varchar, a.fdatMakeDate,
           a.fstrMakePerSon::varchar, a.fstrCheckPerson::varchar, a.fdatCheckDate, null::varchar, null::varchar,
           null::numeric, null::numeric
      from YsYfAdjust a
     where (who is null or a.fstrID = who) and coalesce(a.fbitIsCheck, 0) <> 0 and trim(a.fstrBillType) = '应收款'
       and a.fdatMakeDate < upto and coalesce(a.fdblBILLMoney, 0) <> 0;
end
$$ language plpgsql stable;

-- Uncleared receivables of a customer at EndDate (StartDate, when given, keeps items made on or
-- after it).
create or replace function SP_Final_Rpt_ARPhaseAnalysiseDetail(stype varchar, cid varchar, StartDate varchar, EndDate varchar)
returns table (DJH varchar, fstrsType varchar, fdatMakeDate timestamp(0), fstrCustomerID varchar, fstrCustomerName varchar,
               fdblBillMoney numeric, fdblwq numeric, fstrSalePerson varchar, fstrFkModeID varchar, fdatjsDate timestamp(0),
               fstrMakePerson varchar, fstrCheckPerson varchar, fdatCheckDate timestamp(0), fstr1 varchar, fstr2 varchar,
               fdbl1 numeric, fdbl2 numeric) as $$
    select i.*
      from cwgl_ar_open_items(stype, cid, coalesce(nullif(trim(EndDate), '')::date, current_date)) i
     where nullif(trim(coalesce(StartDate, '')), '') is null or i.fdatMakeDate >= trim(StartDate)::date
     order by i.fdatMakeDate, i.DJH;
$$ language sql stable;

-- The receivable of a customer on the basis before the moment `before`: the signed audited rows.
create or replace function cwgl_ar_balance(cid varchar, sType varchar, before timestamp) returns numeric as $$
    select coalesce(sum(v.fdblSigned), 0)
      from cwgl_calcysk v
     where v.fstrCustomerid = cid and coalesce(v.fbitIscheck, 0) <> 0 and v.fdatMakedate < before
       and coalesce(v.fstrBasis, '') in ('', case when trim(coalesce(sType, '')) = '送货单' then '送货单' else '销售发票' end);
$$ language sql stable;

-- The customer statement: the balance before STARTDATE, then each audited bill of the basis made
-- up to ENDDATE (inclusive) by date with its printed-item lines under it, and the running balance.
create or replace function SP_Cwgl_Rpt_CustomerDzbDetail(CUSTOMERID varchar, stType varchar, STARTDATE varchar, ENDDATE varchar)
returns table (IDS integer, tallyDATE timestamp(0), BILLNO varchar, billtype varchar, PSTYLE varchar, PQUANTITY numeric,
               PUNIT varchar, PMONEY numeric, YSMONEY numeric, FPNO varchar, SKMONEY numeric, QMMONEY numeric,
               FPMONEY numeric, fstrmemo varchar) as $$
declare
    basis varchar := case when trim(coalesce(stType, '')) = '送货单' then '送货单' else '销售发票' end;
    s timestamp := coalesce(nullif(trim(STARTDATE), '')::date, date '1900-01-01')::timestamp;
    e timestamp := (coalesce(nullif(trim(ENDDATE), '')::date, current_date) + 1)::timestamp;
    opening numeric := round(cwgl_ar_balance(trim(CUSTOMERID), stType, s), 2);
begin
    return query
    with bills as (
        select v.fstrBillNo, v.fstrBillType, v.fdatMakedate, v.fdblSigned, v.fstrmemo,
               row_number() over (order by v.fdatMakedate, v.fstrBillNo, v.fstrBillType) as seq
          from cwgl_calcysk v
         where v.fstrCustomerid = trim(CUSTOMERID) and coalesce(v.fbitIscheck, 0) <> 0
           and v.fdatMakedate >= s and v.fdatMakedate < e and coalesce(v.fstrBasis, '') in ('', basis)
           and v.fdblSigned <> 0
    ), lines as (
        select b.seq, d.fintOrder as ln, d.fstrProductStyle::varchar as st, d.fdblProductQuantity as q,
               d.fstrproductUnit::varchar as u, d.fdblProductMoney as m
          from bills b join OWarehouseDetail d on d.CKD = b.fstrBillNo where b.fstrBillType = '送货单'
        union all
        select b.seq, d.fintOrder, d.fstrProductStyle::varchar, d.fdblProductQuantity, d.fstrProductUnit::varchar,
               d.fdblProductMoney
          from bills b join ReOWarehouseDetail d on d.ROW = b.fstrBillNo where b.fstrBillType = '退货单'
        union all
        select b.seq, d.fintOrder, d.fstrProductStyle::varchar, d.fdblproductquantity, d.fstrProductUnit::varchar,
               d.fdblProductMoney
          from bills b join SaleBillDetail d on d.ssd = b.fstrBillNo where b.fstrBillType = '销售发票'
    ), rows as (
        select 0::bigint as seq, 0 as ln, s::timestamp(0) as dt, ''::varchar as no, '期初余额'::varchar as kind,
               null::varchar as st, null::numeric as q, null::varchar as u, null::numeric as m,
               null::numeric as ys, null::numeric as sk, opening as bal, null::varchar as memo
        union all
        select b.seq, 0, b.fdatMakedate, b.fstrBillNo::varchar, b.fstrBillType::varchar, null, null, null, null,
               case when b.fstrBillType = '收款单' then null else b.fdblSigned end,
               case when b.fstrBillType = '收款单' then -b.fdblSigned else null end,
               round(opening + sum(b.fdblSigned) over (order by b.seq), 2), b.fstrmemo::varchar
          from bills b
        union all
        select l.seq, l.ln, null, null, null, l.st, l.q, l.u, l.m, null, null, null, null from lines l
    )
    select (row_number() over (order by r.seq, r.ln))::integer, r.dt, r.no, r.kind, r.st, r.q, r.u, r.m, r.ys,
           null::varchar, r.sk, r.bal, null::numeric, r.memo
      from rows r
     order by r.seq, r.ln;
end
$$ language plpgsql stable;

-- Each customer's receivable movements over [STARTDATE, ENDDATE] on the basis, with the groups
-- of the customer card: opening and closing receivable, the period's bills by kind, and the
-- sales not yet invoiced before and after.
create or replace function cwgl_ar_statistics(STARTDATE varchar, ENDDATE varchar, sType varchar)
returns table (FSTRSORT varchar, FSTRYWY varchar, FSTRCID varchar, FSTRCNAME varchar, FSTRSX varchar,
               FDBLCQCYS numeric, FDBLCQCYKP numeric, FDBLCBQXS numeric, FDBLCBQTH numeric, FDBLCBQKP numeric,
               FDBLCBQSK numeric, FDBLCBQTK numeric, FDBLCBQTZ numeric, FDBLCBQFPTZ numeric, FDBLCQMYS numeric,
               FDBLCQMWKP numeric) as $$
    with p as (
        select coalesce(nullif(trim(STARTDATE), '')::date, date '1900-01-01')::timestamp as s,
               (coalesce(nullif(trim(ENDDATE), '')::date, current_date) + 1)::timestamp as e,
               case when trim(coalesce(sType, '')) = '送货单' then '送货单' else '销售发票' end as basis
    ), v as (
        select v.*, (coalesce(v.fstrBasis, '') in ('', p.basis)) as counts, v.fdatMakedate < p.s as before,
               v.fdatMakedate >= p.s and v.fdatMakedate < p.e as inside
          from cwgl_calcysk v, p
         where coalesce(v.fbitIscheck, 0) <> 0 and v.fdatMakedate < p.e
    ), c as (
        select v.fstrCustomerid as cid,
               sum(case when v.before and v.counts then v.fdblSigned else 0 end) as qcys,
               sum(case when v.before then v.fdblQpSigned else 0 end) as qckp,
               sum(case when v.inside and v.fstrBillType = '送货单' then v.fdblBillMoney else 0 end) as xs,
               sum(case when v.inside and v.fstrBillType = '退货单' then v.fdblBillMoney else 0 end) as th,
               sum(case when v.inside and v.fstrBillType = '销售发票' then v.fdblBillMoney else 0 end) as kp,
               sum(case when v.inside and v.fstrBillType = '收款单' then v.fdblBillMoney else 0 end) as sk,
               sum(case when v.inside and v.fstrBillType = '退款单' then v.fdblBillMoney else 0 end) as tk,
               sum(case when v.inside and v.fstrBillType in ('调整单', '余额调整') and v.counts then v.fdblSigned else 0 end) as tz,
               sum(case when v.inside and v.fstrBillType = '发票调整' then v.fdblBillMoney else 0 end) as fptz,
               sum(case when v.counts then v.fdblSigned else 0 end) as qmys,
               sum(v.fdblQpSigned) as qmkp
          from v group by v.fstrCustomerid
    )
    select coalesce(k.fstrCustomerParentID, '')::varchar, coalesce(k.Fstrobligate2, '')::varchar, c.cid::varchar,
           coalesce(k.fstrCustomerName, '')::varchar, coalesce(k.fstrProperty1, '')::varchar,
           round(c.qcys, 2), round(c.qckp, 2), round(c.xs, 2), round(c.th, 2), round(c.kp, 2), round(c.sk, 2),
           round(c.tk, 2), round(c.tz, 2), round(c.fptz, 2), round(c.qmys, 2), round(c.qmkp, 2)
      from c left join Customer k on k.fstrCustomerID = c.cid
     where c.qcys <> 0 or c.qckp <> 0 or c.xs <> 0 or c.th <> 0 or c.kp <> 0 or c.sk <> 0 or c.tk <> 0 or c.tz <> 0
        or c.fptz <> 0 or c.qmys <> 0 or c.qmkp <> 0;
$$ language sql stable;

-- The group value of a customer row under a grouping; null for an unknown grouping (no rows).
create or replace function cwgl_ar_group(tjType varchar, ywy varchar, sort varchar, sx varchar, cname varchar)
returns varchar as $$
    select case trim(coalesce(tjType, ''))
               when '按客户' then cname when '按销售人员' then ywy when '按客户分类' then sort when '按客户属性' then sx end;
$$ language sql immutable;

-- Receivables statistics: one row per customer ("按客户", CNAME a customer name, empty for all)
-- or per salesman, category or property (summed); JZRQ is not used.
create or replace function SP_Cwgl_Rpt_YskList(STARTDATE varchar, ENDDATE varchar, CNAME varchar, JZRQ varchar,
                                               sType varchar, tjType varchar)
returns table (FSTRSORT varchar, FSTRYWY varchar, FSTRCID varchar, FSTRCNAME varchar, FSTRSX varchar,
               FDBLCQCYS numeric, FDBLCQCYKP numeric, FDBLCBQXS numeric, FDBLCBQTH numeric, FDBLCBQKP numeric,
               FDBLCBQSK numeric, FDBLCBQTK numeric, FDBLCBQTZ numeric, FDBLCBQFPTZ numeric, FDBLCQMYS numeric,
               FDBLCQMWKP numeric) as $$
    with r as (select * from cwgl_ar_statistics(STARTDATE, ENDDATE, sType))
    select case when tjType = '按客户' or tjType = '按客户分类' then r.FSTRSORT else '' end::varchar,
           case when tjType = '按客户' or tjType = '按销售人员' then r.FSTRYWY else '' end::varchar,
           case when tjType = '按客户' then r.FSTRCID else '' end::varchar,
           case when tjType = '按客户' then r.FSTRCNAME else '' end::varchar,
           case when tjType = '按客户属性' then r.FSTRSX else '' end::varchar,
           sum(r.FDBLCQCYS), sum(r.FDBLCQCYKP), sum(r.FDBLCBQXS), sum(r.FDBLCBQTH), sum(r.FDBLCBQKP), sum(r.FDBLCBQSK),
           sum(r.FDBLCBQTK), sum(r.FDBLCBQTZ), sum(r.FDBLCBQFPTZ), sum(r.FDBLCQMYS), sum(r.FDBLCQMWKP)
      from r
     where cwgl_ar_group(tjType, r.FSTRYWY, r.FSTRSORT, r.FSTRSX, r.FSTRCNAME) is not null
       and (tjType <> '按客户' or nullif(trim(coalesce(CNAME, '')), '') is null or r.FSTRCNAME = trim(CNAME))
     group by 1, 2, 3, 4, 5
     order by 1, 2, 3, 5;
$$ language sql stable;

-- The customers of one group of a statistics summary (CNAME the group value under tjType).
create or replace function SP_Cwgl_Rpt_YskListDetail(STARTDATE varchar, ENDDATE varchar, CNAME varchar, JZRQ varchar,
                                                     sType varchar, tjType varchar)
returns table (FSTRSORT varchar, FSTRYWY varchar, FSTRCID varchar, FSTRCNAME varchar, FSTRSX varchar,
               FDBLCQCYS numeric, FDBLCQCYKP numeric, FDBLCBQXS numeric, FDBLCBQTH numeric, FDBLCBQKP numeric,
               FDBLCBQSK numeric, FDBLCBQTK numeric, FDBLCBQTZ numeric, FDBLCBQFPTZ numeric, FDBLCQMYS numeric,
               FDBLCQMWKP numeric) as $$
    select r.*
      from cwgl_ar_statistics(STARTDATE, ENDDATE, sType) r
     where cwgl_ar_group(tjType, r.FSTRYWY, r.FSTRSORT, r.FSTRSX, r.FSTRCNAME) = coalesce(trim(CNAME), '')
     order by r.FSTRCID;
$$ language sql stable;

-- Each customer's open receivable at Jzdate split two ways: by how far past its settlement date
-- an item is on Jzdate (d = Jzdate - settlement date: "未来应收" settling after Jzdate's month,
-- "本月应收" later in it, then 0-30, 31-60, 61-90, 91-120 and over 120 days) and by the month it
-- was made (month0 or later, then one to four months earlier, four or more in fdbl120m; the
-- opening row apart). fdblqp is the sales not yet invoiced at Jzdate.
create or replace function cwgl_ar_ageing(Jzdate varchar, sType varchar, month0 date)
returns table (fstrkhsort varchar, FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fstrkhsx varchar,
               fdblqp numeric, FDBLQMYS numeric, FDBLCur numeric, FDBLCur30 numeric, FDBL0_30 numeric, FDBL30_60 numeric,
               FDBL60_90 numeric, FDBL90_120 numeric, fdbl120 numeric,
               fdblOpening numeric, fdblM0 numeric, fdblM1 numeric, fdblM2 numeric, fdblM3 numeric, fdblM4 numeric) as $$
    with p as (
        select coalesce(nullif(trim(Jzdate), '')::date, current_date) as c
    ), i as (
        select o.fstrCustomerID as cid, o.fstrsType as kind, o.fdblwq as v, o.fdatMakeDate as made,
               p.c - coalesce(o.fdatjsDate, o.fdatMakeDate)::date as d,
               coalesce(o.fdatjsDate, o.fdatMakeDate)::date as js, p.c
          from p, cwgl_ar_open_items(sType, null, p.c) o
    ), m as (
        select date_trunc('month', coalesce(month0, (select c from p)))::date as m0
    ), a as (
        select i.cid,
               sum(i.v) as qmys,
               sum(case when i.js >= (date_trunc('month', i.c) + interval '1 month')::date then i.v else 0 end) as cur30,
               sum(case when i.js > i.c and i.js < (date_trunc('month', i.c) + interval '1 month')::date then i.v else 0 end) as cur,
               sum(case when i.d between 0 and 30 then i.v else 0 end) as b0,
               sum(case when i.d between 31 and 60 then i.v else 0 end) as b30,
               sum(case when i.d between 61 and 90 then i.v else 0 end) as b60,
               sum(case when i.d between 91 and 120 then i.v else 0 end) as b90,
               sum(case when i.d > 120 then i.v else 0 end) as b120,
               sum(case when i.kind = '期初应收' then i.v else 0 end) as op,
               sum(case when i.kind <> '期初应收' and i.made >= m.m0 then i.v else 0 end) as m0,
               sum(case when i.kind <> '期初应收' and i.made >= (m.m0 - interval '1 month') and i.made < m.m0 then i.v else 0 end) as m1,
               sum(case when i.kind <> '期初应收' and i.made >= (m.m0 - interval '2 month') and i.made < (m.m0 - interval '1 month') then i.v else 0 end) as m2,
               sum(case when i.kind <> '期初应收' and i.made >= (m.m0 - interval '3 month') and i.made < (m.m0 - interval '2 month') then i.v else 0 end) as m3,
               sum(case when i.kind <> '期初应收' and i.made < (m.m0 - interval '3 month') then i.v else 0 end) as m4
          from i, m group by i.cid
    ), q as (
        select v.fstrCustomerid as cid, sum(v.fdblQpSigned) as qp
          from cwgl_calcysk v, p
         where coalesce(v.fbitIscheck, 0) <> 0 and v.fdatMakedate < p.c + 1 and v.fdblQpSigned <> 0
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
$$ language sql stable;

-- Ageing summary: per customer (sName a customer name, empty for all) or summed per salesman,
-- category or property.
create or replace function SP_Cwgl_YskZlfx(Jzdate varchar, sName varchar, sType varchar, tjType varchar)
returns table (fstrkhsort varchar, FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fstrkhsx varchar,
               fdblqp numeric, FDBLQMYS numeric, FDBLCur numeric, FDBLCur30 numeric, FDBL0_30 numeric, FDBL30_60 numeric,
               FDBL60_90 numeric, FDBL90_120 numeric, fdbl120 numeric) as $$
    select case when tjType in ('按客户', '按客户分类') then a.fstrkhsort else '' end::varchar,
           case when tjType in ('按客户', '按销售人员') then a.FSTRYWY else '' end::varchar,
           case when tjType = '按客户' then a.fstrcid else '' end::varchar,
           case when tjType = '按客户' then a.fstrcname else '' end::varchar,
           case when tjType = '按客户属性' then a.fstrkhsx else '' end::varchar,
           sum(a.fdblqp), sum(a.FDBLQMYS), sum(a.FDBLCur), sum(a.FDBLCur30), sum(a.FDBL0_30), sum(a.FDBL30_60),
           sum(a.FDBL60_90), sum(a.FDBL90_120), sum(a.fdbl120)
      from cwgl_ar_ageing(Jzdate, sType, null) a
     where cwgl_ar_group(tjType, a.FSTRYWY, a.fstrkhsort, a.fstrkhsx, a.fstrcname) is not null
       and (tjType <> '按客户' or nullif(trim(coalesce(sName, '')), '') is null or a.fstrcname = trim(sName))
     group by 1, 2, 3, 4, 5
     order by 1, 2, 3, 5;
$$ language sql stable;

-- Ageing of the customers of one group.
create or replace function SP_Final_Rpt_ARPhaseAnalysise(Jzdate varchar, sName varchar, sType varchar, tjType varchar)
returns table (fstrkhsort varchar, FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fstrkhsx varchar,
               fdblqp numeric, FDBLQMYS numeric, FDBLCur numeric, FDBLCur30 numeric, FDBL0_30 numeric, FDBL30_60 numeric,
               FDBL60_90 numeric, FDBL90_120 numeric, fdbl120 numeric) as $$
    select a.fstrkhsort, a.FSTRYWY, a.fstrcid, a.fstrcname, a.fstrkhsx, a.fdblqp, a.FDBLQMYS, a.FDBLCur, a.FDBLCur30,
           a.FDBL0_30, a.FDBL30_60, a.FDBL60_90, a.FDBL90_120, a.fdbl120
      from cwgl_ar_ageing(Jzdate, sType, null) a
     where cwgl_ar_group(tjType, a.FSTRYWY, a.fstrkhsort, a.fstrkhsx, a.fstrcname) = coalesce(trim(sName), '')
     order by a.fstrcid;
$$ language sql stable;

-- Receivables by month made: FDBL0_30 the login month (LoginDate, Jzdate's month when not given)
-- or later, FDBL30_60 .. FDBL90_120 one to three months earlier, fdbl120 four or more, FDBLCur the
-- opening receivable still open.
create or replace function SP_Final_Rpt_ARDetail(Jzdate varchar, sName varchar, sType varchar, tjType varchar,
                                                  LoginDate varchar default null)
returns table (fstrkhsort varchar, FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fstrkhsx varchar,
               fdblqp numeric, FDBLQMYS numeric, FDBL0_30 numeric, FDBL30_60 numeric, FDBL60_90 numeric,
               FDBL90_120 numeric, fdbl120 numeric, FDBLCur numeric) as $$
    select case when tjType in ('按客户', '按客户分类') then a.fstrkhsort else '' end::varchar,
           case when tjType in ('按客户', '按销售人员') then a.FSTRYWY else '' end::varchar,
           case when tjType = '按客户' then a.fstrcid else '' end::varchar,
           case when tjType = '按客户' then a.fstrcname else '' end::varchar,
           case when tjType = '按客户属性' then a.fstrkhsx else '' end::varchar,
           sum(a.fdblqp), sum(a.FDBLQMYS), sum(a.fdblM0), sum(a.fdblM1), sum(a.fdblM2), sum(a.fdblM3), sum(a.fdblM4),
           sum(a.fdblOpening)
      from cwgl_ar_ageing(Jzdate, sType, nullif(trim(coalesce(LoginDate, '')), '')::date) a
     where cwgl_ar_group(tjType, a.FSTRYWY, a.fstrkhsort, a.fstrkhsx, a.fstrcname) is not null
       and (tjType <> '按客户' or nullif(trim(coalesce(sName, '')), '') is null or a.fstrcname = trim(sName))
     group by 1, 2, 3, 4, 5
     order by 1, 2, 3, 5;
$$ language sql stable;

create or replace function SP_Final_Rpt_ARDetail1(Jzdate varchar, sName varchar, sType varchar, tjType varchar,
                                                   LoginDate varchar default null)
returns table (fstrkhsort varchar, FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fstrkhsx varchar,
               fdblqp numeric, FDBLQMYS numeric, FDBL0_30 numeric, FDBL30_60 numeric, FDBL60_90 numeric,
               FDBL90_120 numeric, fdbl120 numeric, FDBLCur numeric) as $$
    select a.fstrkhsort, a.FSTRYWY, a.fstrcid, a.fstrcname, a.fstrkhsx, a.fdblqp, a.FDBLQMYS, a.fdblM0, a.fdblM1,
           a.fdblM2, a.fdblM3, a.fdblM4, a.fdblOpening
      from cwgl_ar_ageing(Jzdate, sType, nullif(trim(coalesce(LoginDate, '')), '')::date) a
     where cwgl_ar_group(tjType, a.FSTRYWY, a.fstrkhsort, a.fstrkhsx, a.fstrcname) = coalesce(trim(sName), '')
     order by a.fstrcid;
$$ language sql stable;
