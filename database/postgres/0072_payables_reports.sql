-- Payables reports: the payable postings with their signed amounts, the supplier statement, the
-- payables summary and ageing, the uncleared due payables and the inventory valuation. See
-- README.md, Payables.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The payable postings of each supplier (as in 0032, its columns in order), and appended: the
-- business kind the reports show (an outsourcing receipt is "发外入库"), the settlement date, the
-- signed amount the bill moves the payable by on the receipt basis ("采购入库") and on the invoice
-- basis ("采购发票"), and the signed amount it moves the un-invoiced figure (欠票) by.
create or replace view cwgl_calcyfk as
select RKD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('入库单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, null as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast(case when trim(coalesce(fstr4, '')) = '发外入库' then '发外入库' else '采购入库' end as varchar(20)) as fstrKind,
       fdatJsdate as fdatJsDate,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)) as fdblRkAmount,
       cast(0 as numeric(18,4)) as fdblFpAmount,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)) as fdblQpAmount
  from IWarehouseMaster
union all
select RIW as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退货单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('采购退货' as varchar(20)), fdatJsdate,
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(0 as numeric(18,4)),
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4))
  from REIWarehouseMaster
union all
select CFD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('采购发票' as varchar(20)) as fstrBillType, case when coalesce(fbitIsCheck, 0) <> 0 then coalesce(fdblBillMoney, 0) - coalesce(fdblwqje1, 0) else 0 end as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('采购发票' as varchar(20)), fdatjsDate,
       cast(0 as numeric(18,4)), cast(coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4))
  from Cggl_CgglFareMaster
union all
select FKD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('付款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('付款单' as varchar(20)), fdatMakeDate,
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(0 as numeric(18,4))
  from StockSettleMaster
 where coalesce(trim(fstrBillType), '') in ('', '供应商')
union all
select SKD as fstrBillNo, fstrCustomerID as fstrSupplyid, fstrCustomerName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast('退款单' as varchar(20)), fdatMakeDate,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(0 as numeric(18,4))
  from SaleSettleMaster
 where trim(fstrBillType) = '供应商'
union all
select TJD as fstrBillNo, fstrID as fstrSupplyid, fstrName as fstrSupplyName, fdblBILLMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, case when trim(fstrBillType) = '采购欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, null as fstr1, null as fstr2,
       null as fdbl1, null as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       case when trim(fstrBillType) = '采购欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end,
       fdatMakeDate,
       cast(case when trim(fstrBillType) = '应付款' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4)),
       cast(case when trim(fstrBillType) = '应付款' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4)),
       cast(case when trim(fstrBillType) = '采购欠票' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4))
  from YsYfAdjust
 where trim(fstrBillType) in ('应付款', '采购欠票');

create index if not exists YsYfAdjust_Party on YsYfAdjust (fstrID);
create index if not exists REIWarehouseMaster_Supply on REIWarehouseMaster (fstrSupplyID);

-- The day the suppliers' opening payables stand at: the opening date of the payables
-- (AccountPeriod.fdatYFK of the period that holds them), else the start of time.
create function cwgl_yfk_opening_date() returns timestamp as $$
    select coalesce((select max(fdatYFK) from AccountPeriod where coalesce(fbitIsYFK, 0) <> 0 and fdatYFK is not null),
                    timestamp '1900-01-01');
$$ language sql stable;

-- The audited postings of the payables on one basis (stype "采购发票" the invoice basis, anything
-- else the receipt basis), with the suppliers' opening rows ("期初应付": the opening payable
-- fdblQmsl, on the receipt basis with the opening un-invoiced fdblQmykp, and 欠票 fdblQmykp)
-- dated at the opening date. fdblAmount moves the payable, fdblQp the un-invoiced figure.
create function cwgl_yfk_rows(stype varchar, sid varchar default '')
returns table (fstrSupplyID varchar, fstrSupplyName varchar, fstrKind varchar, fstrBillNo varchar,
               fdatMakeDate timestamp, fdatJsDate timestamp, fdblBillMoney numeric, fdblAmount numeric,
               fdblQp numeric) as $$
    select trim(v.fstrSupplyid)::varchar, v.fstrSupplyName::varchar, v.fstrKind::varchar, v.fstrBillNo::varchar,
           v.fdatMakedate::timestamp, coalesce(v.fdatJsDate, v.fdatMakedate)::timestamp, v.fdblBillMoney::numeric,
           case when trim(coalesce(stype, '')) = '采购发票' then v.fdblFpAmount else v.fdblRkAmount end,
           v.fdblQpAmount
      from cwgl_calcyfk v
     where coalesce(v.fbitIscheck, 0) <> 0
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

-- The payable and the un-invoiced figure of one supplier at the end of day d.
create function cwgl_yfk_balance(sid varchar, stype varchar, d date, out payable numeric, out qp numeric) as $$
    select coalesce(round(sum(r.fdblAmount), 4), 0), coalesce(round(sum(r.fdblQp), 4), 0)
      from cwgl_yfk_rows(stype, sid) r
     where r.fdatMakeDate < d + 1;
$$ language sql stable;

-- The payables summary of a period (STARTDATE to the end of ENDDATE) per supplier ("按供应商")
-- or per buyer of the supplier card ("按采购人员"); any other mode, the empty one included, gives
-- no rows. CNAME keeps the suppliers whose name contains it. JZRQ is not used: the figures are
-- the period's. 应付款 = 期初应付 + the period's movements on the basis sType; 期末欠票 alike.
create function SP_Cwgl_Rpt_YfkList(STARTDATE varchar, ENDDATE varchar, JZRQ varchar default '', CNAME varchar default '',
                                    sType varchar default '', tjType varchar default '')
returns table (FSTRCGNAME varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLSQCYF numeric, FDBLSQCYKP numeric,
               FDBLSBQRK numeric, FDBLSBQTH numeric, FDBLSBQKP numeric, FDBLSBQFK numeric, FDBLSBQTK numeric,
               FDBLSBQTZ numeric, FDBLSBQFPTZ numeric, FDBLSQMYF numeric, FDBLSQMWKP numeric) as $$
    with bounds as (
        select cast(nullif(trim(STARTDATE), '') as date) as s, cast(nullif(trim(ENDDATE), '') as date) + 1 as e
    ), r as (
        select x.*, coalesce(nullif(trim(p.fstrCgName), ''), '') as buyer,
               coalesce(p.fstrSupplyName, x.fstrSupplyName) as sname
          from cwgl_yfk_rows(sType) x
          left join Supply p on p.fstrSupplyID = x.fstrSupplyID, bounds b
         where x.fdatMakeDate < b.e
           and (coalesce(CNAME, '') = '' or coalesce(p.fstrSupplyName, x.fstrSupplyName) like '%' || CNAME || '%')
    ), g as (
        select case when tjType = '按供应商' then r.fstrSupplyID else '' end as cid,
               case when tjType = '按供应商' then max(r.sname) else '' end as cname,
               max(r.buyer) as buyer,
               sum(r.fdblAmount) filter (where r.fdatMakeDate < b.s) as qcyf,
               sum(r.fdblQp) filter (where r.fdatMakeDate < b.s) as qcykp,
               sum(r.fdblBillMoney) filter (where r.fdatMakeDate >= b.s and r.fstrKind in ('采购入库', '发外入库')) as rk,
               sum(r.fdblBillMoney) filter (where r.fdatMakeDate >= b.s and r.fstrKind = '采购退货') as th,
               sum(r.fdblBillMoney) filter (where r.fdatMakeDate >= b.s and r.fstrKind = '采购发票') as kp,
               sum(r.fdblBillMoney) filter (where r.fdatMakeDate >= b.s and r.fstrKind = '付款单') as fk,
               sum(r.fdblBillMoney) filter (where r.fdatMakeDate >= b.s and r.fstrKind = '退款单') as tk,
               sum(r.fdblBillMoney) filter (where r.fdatMakeDate >= b.s and r.fstrKind = '调整单') as tz,
               sum(r.fdblBillMoney) filter (where r.fdatMakeDate >= b.s and r.fstrKind = '发票调整') as fptz,
               sum(r.fdblAmount) as qmyf, sum(r.fdblQp) as qmwkp
          from r, bounds b
         where tjType in ('按供应商', '按采购人员')
         group by case when tjType = '按供应商' then r.fstrSupplyID else '' end,
                  case when tjType = '按供应商' then '' else r.buyer end
    )
    select g.buyer::varchar, g.cid::varchar, g.cname::varchar,
           round(coalesce(g.qcyf, 0), 2), round(coalesce(g.qcykp, 0), 2), round(coalesce(g.rk, 0), 2),
           round(coalesce(g.th, 0), 2), round(coalesce(g.kp, 0), 2), round(coalesce(g.fk, 0), 2),
           round(coalesce(g.tk, 0), 2), round(coalesce(g.tz, 0), 2), round(coalesce(g.fptz, 0), 2),
           round(coalesce(g.qmyf, 0), 2), round(coalesce(g.qmwkp, 0), 2)
      from g
     order by g.buyer, g.cid;
$$ language sql stable;

-- The open items of the payables on a basis: on the receipt basis the audited receipts'
-- fdblwqJE1, on the invoice basis the audited invoices' fdblwqje1, the opening payable still open
-- (SupplyINIT fdblbalancewai or Fdbl1), on the receipt basis the audited returns naming no receipt
-- (a return naming one lowers that receipt's fdblwqJE1), the audited "应付款" adjustments (their amount, settled
-- the day they were made), the audited payments' advances not yet used (negative) and the money
-- suppliers paid back; items with nothing open are left out. With nothing dated later, their sum
-- is the payable of cwgl_yfk_rows.
create function cwgl_yfk_open_items(stype varchar, sid varchar default '')
returns table (DJH varchar, fstrsType varchar, fdatMakeDate timestamp, fstrSupplyID varchar, fstrSupplyName varchar,
               fdblBillMoney numeric, fdblwq numeric, fstrFkModeID varchar, fdatjsDate timestamp,
               fstrMakePerson varchar, fstrCheckPerson varchar, fdatCheckDate timestamp) as $$
    select m.RKD::varchar, (case when trim(coalesce(m.fstr4, '')) = '发外入库' then '发外入库' else '采购入库' end)::varchar,
           m.fdatMakeDate::timestamp, trim(m.fstrSupplyID)::varchar, m.fstrSupplyName::varchar, m.fdblBillMoney::numeric,
           round(coalesce(m.fdblwqJE1, 0), 4), m.fstrFkMode::varchar, coalesce(m.fdatJsdate, m.fdatMakeDate)::timestamp,
           m.fstrMakePerson::varchar, m.fstrCheckPerson::varchar, m.fdatCheckDate::timestamp
      from IWarehouseMaster m
     where trim(coalesce(stype, '')) <> '采购发票' and coalesce(m.fbitIsCheck, 0) <> 0
       and round(coalesce(m.fdblwqJE1, 0), 2) <> 0 and (coalesce(sid, '') = '' or m.fstrSupplyID = sid)
    union all
    select c.CFD::varchar, '采购发票'::varchar, c.fdatMakeDate::timestamp, trim(c.fstrSupplyID)::varchar,
           c.fstrSupplyName::varchar, c.fdblBillMoney::numeric, round(coalesce(c.fdblwqje1, 0), 4), c.fstrFkMode::varchar,
           coalesce(c.fdatjsDate, c.fdatMakeDate)::timestamp, c.fstrMakePerson::varchar, c.fstrCheckPerson::varchar,
           c.fdatCheckDate::timestamp
      from Cggl_CgglFareMaster c
     where trim(coalesce(stype, '')) = '采购发票' and coalesce(c.fbitIsCheck, 0) <> 0
       and round(coalesce(c.fdblwqje1, 0), 2) <> 0 and (coalesce(sid, '') = '' or c.fstrSupplyID = sid)
    union all
    select ''::varchar, '期初应付'::varchar, cwgl_yfk_opening_date(), trim(i.fstrSupplyID)::varchar,
           i.fstrSupplyName::varchar, coalesce(i.fdblQmsl, 0),
           round(case when trim(coalesce(stype, '')) = '采购发票' then coalesce(i.Fdbl1, 0) else coalesce(i.fdblbalancewai, 0) end, 4),
           ''::varchar, cwgl_yfk_opening_date(), ''::varchar, ''::varchar, null::timestamp
      from SupplyINIT i
     where round(case when trim(coalesce(stype, '')) = '采购发票' then coalesce(i.Fdbl1, 0) else coalesce(i.fdblbalancewai, 0) end, 2) <> 0
       and (coalesce(sid, '') = '' or i.fstrSupplyID = sid)
    union all
    select a.TJD::varchar, '调整单'::varchar, a.fdatMakeDate::timestamp, trim(a.fstrID)::varchar, a.fstrName::varchar,
           a.fdblBILLMoney::numeric, round(coalesce(a.fdblBILLMoney, 0), 4), ''::varchar, a.fdatMakeDate::timestamp,
           a.fstrMakePerSon::varchar, a.fstrCheckPerson::varchar, a.fdatCheckDate::timestamp
      from YsYfAdjust a
     where trim(a.fstrBillType) = '应付款' and coalesce(a.fbitIsCheck, 0) <> 0 and round(coalesce(a.fdblBILLMoney, 0), 2) <> 0
       and (coalesce(sid, '') = '' or a.fstrID = sid)
    union all
    select r.RIW::varchar, '采购退货'::varchar, r.fdatMakeDate::timestamp, trim(r.fstrSupplyID)::varchar, r.fstrSupplyName::varchar,
           r.fdblBillMoney::numeric, round(-coalesce(r.fdblBillMoney, 0), 4), r.fstrFkMode::varchar,
           coalesce(r.fdatJsdate, r.fdatMakeDate)::timestamp, r.fstrMakePerson::varchar, r.fstrCheckPerson::varchar,
           r.fdatCheckDate::timestamp
      from REIWarehouseMaster r
     where trim(coalesce(stype, '')) <> '采购发票' and coalesce(r.fbitIsCheck, 0) <> 0
       and trim(coalesce(r.fstrSrcId, '')) = '' and round(coalesce(r.fdblBillMoney, 0), 2) <> 0
       and (coalesce(sid, '') = '' or r.fstrSupplyID = sid)
    union all
    select f.FKD::varchar, '付款单'::varchar, f.fdatMakeDate::timestamp, trim(f.fstrSupplyID)::varchar, f.fstrSupplyName::varchar,
           f.fdblBillMoney::numeric, round(-coalesce(f.fdbl4, 0), 4), f.fstrPaymentMode::varchar, f.fdatMakeDate::timestamp,
           f.fstrMakePerson::varchar, f.fstrCheckPerson::varchar, f.fdatCheckDate::timestamp
      from StockSettleMaster f
     where coalesce(trim(f.fstrBillType), '') in ('', '供应商') and coalesce(f.fbitIsCheck, 0) <> 0
       and coalesce(f.fbitFk, 0) <> 0 and round(coalesce(f.fdbl4, 0), 2) <> 0
       and (coalesce(sid, '') = '' or f.fstrSupplyID = sid)
    union all
    select k.SKD::varchar, '退款单'::varchar, k.fdatMakeDate::timestamp, trim(k.fstrCustomerID)::varchar,
           k.fstrCustomerName::varchar, k.fdblBillMoney::numeric, round(coalesce(k.fdblBillMoney, 0), 4),
           k.fstrGatheringMode::varchar, k.fdatMakeDate::timestamp, k.fstrMakePerson::varchar, k.fstrCheckPerson::varchar,
           k.fdatCheckDate::timestamp
      from SaleSettleMaster k
     where trim(k.fstrBillType) = '供应商' and coalesce(k.fbitIsCheck, 0) <> 0 and round(coalesce(k.fdblBillMoney, 0), 2) <> 0
       and (coalesce(sid, '') = '' or k.fstrCustomerID = sid);
$$ language sql stable;

-- The uncleared due payables at JzDate: the open items (cwgl_yfk_open_items) settled by the end
-- of that day, of supplier sid (every supplier when empty), by supplier and settlement date.
-- fstrSalePerson is the buyer of the supplier card.
create function SP_Cggl_Rpt_Whk(sid varchar default '', stype varchar default '', JzDate varchar default '')
returns table (DJH varchar, fstrsType varchar, fdatMakeDate timestamp, fstrSupplyID varchar, fstrSupplyName varchar,
               fdblBillMoney numeric, fdblwq numeric, fstrSalePerson varchar, fstrFkModeID varchar, fdatjsDate timestamp,
               fstrMakePerson varchar, fstrCheckPerson varchar, fdatCheckDate timestamp) as $$
    select o.DJH, o.fstrsType, o.fdatMakeDate, o.fstrSupplyID, o.fstrSupplyName, o.fdblBillMoney, o.fdblwq,
           p.fstrCgName::varchar, o.fstrFkModeID, o.fdatjsDate, o.fstrMakePerson, o.fstrCheckPerson, o.fdatCheckDate
      from cwgl_yfk_open_items(stype, trim(coalesce(sid, ''))) o
      left join Supply p on p.fstrSupplyID = o.fstrSupplyID
     where o.fdatjsDate < coalesce(cast(nullif(trim(JzDate), '') as date), current_date) + 1
     order by o.fstrSupplyID, o.fdatjsDate, o.DJH;
$$ language sql stable;

-- The payables ageing at Jzdate (c) per supplier ("按供应商") or buyer ("按采购人员"); any other
-- mode gives no rows. FDBLQMYS is the payable and fdblqp the un-invoiced figure at the end of c
-- (cwgl_yfk_rows); the open items (cwgl_yfk_open_items) fall in one bucket by their settlement
-- date s: "未来应收" FDBLCur30 when s lies after c's month, "本月应收" FDBLCur when after c in its
-- month, else by d = c − s days: FDBL0_30 (0 to 30), FDBL30_60 (31 to 60), FDBL60_90 (61 to 90),
-- FDBL90_120 (91 to 120), fdbl120 (over 120).
create function SP_Cwgl_YfkZlfx(Jzdate varchar, sType varchar default '', tjType varchar default '')
returns table (FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fdblqp numeric, FDBLQMYS numeric, FDBLCur numeric,
               FDBLCur30 numeric, FDBL0_30 numeric, FDBL30_60 numeric, FDBL60_90 numeric, FDBL90_120 numeric,
               fdbl120 numeric) as $$
    with c as (
        select coalesce(cast(nullif(trim(Jzdate), '') as date), current_date) as d
    ), f as (
        select x.fstrSupplyID as sid, sum(x.fdblAmount) as qm, sum(x.fdblQp) as qp,
               0::numeric as cur, 0::numeric as fut, 0::numeric as b30, 0::numeric as b60, 0::numeric as b90,
               0::numeric as b120, 0::numeric as over
          from cwgl_yfk_rows(sType) x, c
         where x.fdatMakeDate < c.d + 1
         group by x.fstrSupplyID
        union all
        select o.fstrSupplyID, 0, 0,
               case when o.fdatjsDate::date > c.d and date_trunc('month', o.fdatjsDate) = date_trunc('month', c.d::timestamp) then o.fdblwq else 0 end,
               case when date_trunc('month', o.fdatjsDate) > date_trunc('month', c.d::timestamp) then o.fdblwq else 0 end,
               case when o.fdatjsDate::date <= c.d and c.d - o.fdatjsDate::date between 0 and 30 then o.fdblwq else 0 end,
               case when o.fdatjsDate::date <= c.d and c.d - o.fdatjsDate::date between 31 and 60 then o.fdblwq else 0 end,
               case when o.fdatjsDate::date <= c.d and c.d - o.fdatjsDate::date between 61 and 90 then o.fdblwq else 0 end,
               case when o.fdatjsDate::date <= c.d and c.d - o.fdatjsDate::date between 91 and 120 then o.fdblwq else 0 end,
               case when o.fdatjsDate::date <= c.d and c.d - o.fdatjsDate::date > 120 then o.fdblwq else 0 end
          from cwgl_yfk_open_items(sType) o, c
         where o.fdatMakeDate < c.d + 1
    ), s as (
        select coalesce(nullif(trim(p.fstrCgName), ''), '') as buyer, coalesce(p.fstrSupplyName, '') as sname, f.*
          from f left join Supply p on p.fstrSupplyID = f.sid
    )
    select max(s.buyer)::varchar, (case when tjType = '按供应商' then s.sid else '' end)::varchar,
           (case when tjType = '按供应商' then max(s.sname) else '' end)::varchar,
           round(sum(s.qp), 2), round(sum(s.qm), 2), round(sum(s.cur), 2), round(sum(s.fut), 2), round(sum(s.b30), 2),
           round(sum(s.b60), 2), round(sum(s.b90), 2), round(sum(s.b120), 2), round(sum(s.over), 2)
      from s
     where tjType in ('按供应商', '按采购人员')
     group by case when tjType = '按供应商' then s.sid else s.buyer end, case when tjType = '按供应商' then s.sid else '' end
     order by 1, 2;
$$ language sql stable;

-- The supplier statement of SUPPLYID from STARTDATE to the end of ENDDATE on the basis stType: a
-- row "期初余额" with the payable before the range, then each audited posting by date and number,
-- each receipt, return and invoice followed by its lines (undated rows). YSMONEY is what raises
-- the payable (a return or an adjustment may be negative), SKMONEY what the payments lower it by,
-- KPMONEY an invoice's amount; QMMONEY the running payable. An empty supplier gives no rows.
create function SP_Cwgl_Rpt_SupplyDzbDetail(SUPPLYID varchar, stType varchar, STARTDATE varchar, ENDDATE varchar)
returns table (IDS bigint, tallyDATE timestamp, BILLNO varchar, billtype varchar, PSTYLE varchar, PQUANTITY numeric,
               PUNIT varchar, Pprice numeric, PMONEY numeric, PJNO varchar, KPMONEY numeric, YSMONEY numeric,
               SKMONEY numeric, QMMONEY numeric) as $$
    with b as (
        select cast(nullif(trim(STARTDATE), '') as date) as s, cast(nullif(trim(ENDDATE), '') as date) + 1 as e,
               trim(coalesce(SUPPLYID, '')) as sid
    ), opening as (
        select coalesce(sum(r.fdblAmount), 0) as amt
          from cwgl_yfk_rows(stType, (select sid from b)) r, b
         where r.fdatMakeDate < b.s
    ), bills as (
        select r.*, row_number() over (order by r.fdatMakeDate, r.fstrBillNo, r.fstrKind) as n
          from cwgl_yfk_rows(stType, (select sid from b)) r, b
         where r.fdatMakeDate >= b.s and r.fdatMakeDate < b.e and r.fstrKind <> '期初应付'
    ), running as (
        select bl.*, o.amt + sum(bl.fdblAmount) over (order by bl.n) as qm from bills bl, opening o
    ), lines as (
        select d.RKD as no, d.fintOrder as ord, d.fstrProductName || coalesce(' ' || nullif(trim(d.fstrProductStyle), ''), '') as style,
               d.fdblProductQuantity as qty, d.fstrProductUnit as unit, d.fdblProductPrice as price, d.fdblProductMoney as money
          from IWarehouseDetail d where d.RKD in (select fstrBillNo from bills)
        union all
        select d.RIW, d.fintOrder, d.fstrProductName || coalesce(' ' || nullif(trim(d.fstrProductStyle), ''), ''),
               d.fdblProductQuantity, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductMoney
          from REIWarehouseDetail d where d.RIW in (select fstrBillNo from bills)
        union all
        select d.CFD, d.fintOrder, d.fstrProductName || coalesce(' ' || nullif(trim(d.fstrProductStyle), ''), ''),
               d.fdblProductQuantity, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductMoney
          from Cggl_CgglFareDetail d where d.CFD in (select fstrBillNo from bills)
    )
    select * from (
        select 0::bigint, (select s from b)::timestamp, ''::varchar, '期初余额'::varchar, null::varchar, null::numeric,
               null::varchar, null::numeric, null::numeric, null::varchar, null::numeric, null::numeric, null::numeric,
               round(o.amt, 2)
          from opening o where (select sid from b) <> ''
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
    ) x order by 1;
$$ language sql stable;

-- The inventory valuation at ENDDATE: the material stock list (SP_Stor_Rpt_MatStorList) with
-- each row's value qmje from the stock ledger and its price qmje / qmsl (null without quantity).
create function SP_Final_Rpt_MatStorListCheck(ipid varchar default '', ipsortid varchar default '', ickid varchar default '',
                                              ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrproductname text, fstrproductstyle varchar, fstrDefine varchar, fstrOhid varchar,
               fstrOhName varchar, fstrUnit text, qmjs numeric, qmsl numeric, fstrProductUnit text, fdblprice numeric,
               qmje numeric) as $$
    select l.fstrproductid, l.fstrproductname, l.fstrproductstyle, l.fstrdefine, l.fstrOhid, l.fstrOhName, l.fstrunit,
           l.qmjs, l.qmsl, l.fstrProductUnit,
           case when coalesce(l.qmsl, 0) <> 0 then round(coalesce(s.fdblMoney, 0) / l.qmsl, 6) end,
           round(coalesce(s.fdblMoney, 0), 2)
      from SP_Stor_Rpt_MatStorList(ipid, ipsortid, ickid, ENDDATE) l
      left join Kcgl_StockAt(ENDDATE, nullif(ipid, '')) s
        on s.fstrProductID = l.fstrproductid and s.fstrProductStyle = l.fstrproductstyle
       and s.fstrDefine = l.fstrdefine and s.fstrOhID = l.fstrOhid
     order by l.fstrproductid, l.fstrproductstyle, l.fstrdefine, l.fstrOhid;
$$ language sql stable;

-- ---- cash, bank and bills-held journals ----

-- The money lines of the audited receipts, payments and transfers on the accounts named (an
-- empty account name is cash, as in cwgl_account_balances) from STARTDATE to the end of ENDDATE,
-- after a row "期初余额" with the accounts' balance before STARTDATE; each row carries the running
-- balance CwbalanceMoney, so the last one is SP_CW_BALANCEall's balance at ENDDATE.
create function cwgl_journal(accounts varchar[], STARTDATE varchar, ENDDATE varchar)
returns table (IDS bigint, FdatMakeDate timestamp, fstrMemo varchar, CwName varchar, CwBankName varchar, CwNo varchar,
               CwInMoney numeric, CwOutMoney numeric, CwbalanceMoney numeric, fstrMakePerson varchar, BillNo varchar) as $$
    with b as (
        select cast(nullif(trim(STARTDATE), '') as date) as s, cast(nullif(trim(ENDDATE), '') as date) + 1 as e
    ), opening as (
        select coalesce(sum(x.fdblBalance), 0) as amt
          from b, cwgl_account_balances(b.s - 1) x
         where x.CwBankName = any (accounts)
    ), lines as (
        select w.*, row_number() over (order by w.FdatMakeDate, w.BillNo, w.WasteID) as n
          from WasteBook w, b
         where coalesce(nullif(trim(w.CwBankName), ''), '现金') = any (accounts)
           and w.FdatMakeDate >= b.s and w.FdatMakeDate < b.e and cwgl_bill_audited(w.BillNo)
    )
    select 0::bigint, (select s from b)::timestamp, '期初余额'::varchar, null::varchar, null::varchar, null::varchar,
           null::numeric, null::numeric, round(o.amt, 2), null::varchar, null::varchar
      from opening o
    union all
    select l.n, l.FdatMakeDate, l.fstrMemo, l.CwName, l.CwBankName, l.CwNo, round(coalesce(l.CwInMoney, 0), 2),
           round(coalesce(l.CwOutMoney, 0), 2),
           round(o.amt + sum(coalesce(l.CwInMoney, 0) - coalesce(l.CwOutMoney, 0)) over (order by l.n), 2),
           l.fstrMakePerson, l.BillNo
      from lines l, opening o
     order by 1;
$$ language sql stable;

-- The cash journal.
create function SP_Cwgl_Rpt_Cash(STARTDATE varchar, ENDDATE varchar)
returns table (IDS bigint, FdatMakeDate timestamp, fstrMemo varchar, CwName varchar, CwBankName varchar, CwNo varchar,
               CwInMoney numeric, CwOutMoney numeric, CwbalanceMoney numeric, fstrMakePerson varchar, BillNo varchar) as $$
    select * from cwgl_journal(array['现金']::varchar[], STARTDATE, ENDDATE);
$$ language sql stable;

-- The bank journal of one bank account (its name as the money lines carry it); an empty name
-- takes every account of table Bank together, with one balance.
create function SP_Cwgl_Rpt_Bank(STARTDATE varchar, ENDDATE varchar, BankInfo varchar default '')
returns table (IDS bigint, FdatMakeDate timestamp, fstrMemo varchar, CwName varchar, CwBankName varchar, CwNo varchar,
               CwInMoney numeric, CwOutMoney numeric, CwbalanceMoney numeric, fstrMakePerson varchar, BillNo varchar) as $$
    select * from cwgl_journal(
        case when trim(coalesce(BankInfo, '')) = ''
             then array(select coalesce(nullif(trim(k.BankName), ''), trim(k.Banks))::varchar from Bank k)
             else array[trim(BankInfo)]::varchar[] end,
        STARTDATE, ENDDATE);
$$ language sql stable;

-- The bills of exchange still held in account Stype ("应收票据" or "应付票据"): the rows of
-- CwBalanceDetail no audited transfer (nor, for a bill receivable, an audited payment) has a money
-- line on, by due date; the date range, when given, bounds the day the bill came in (typed opening
-- rows, which have no bill, always show).
create function SP_Cwgl_Rpt_KCPJDetail(StartDate varchar default '', EndDate varchar default '', Stype varchar default '应收票据')
returns table (FdatDqDate timestamp, CwName varchar, CwNo varchar, fstrPjMemo varchar, fstrMemo varchar, CwInMoney numeric,
               fstrMakePerson varchar, BillNo varchar, FdatMakeDate timestamp) as $$
    select d.fdatDq::timestamp, d.CwName::varchar, d.CwNo::varchar, d.Fstr1::varchar, w.fstrMemo::varchar,
           round(coalesce(d.CwNoMoney, 0), 2), w.fstrMakePerson::varchar, d.BillNo::varchar, w.FdatMakeDate::timestamp
      from CwBalanceDetail d
      left join lateral (select x.fstrMemo, x.fstrMakePerson, x.FdatMakeDate from WasteBook x
                          where x.BillNo = d.BillNo and x.CwNo = d.CwNo order by x.WasteID limit 1) w on true
     where d.CwBankName = trim(coalesce(Stype, ''))
       and not exists (select 1 from WasteBook u
                        where coalesce(u.CwNo, '') <> '' and u.CwNo = d.CwNo and cwgl_bill_audited(u.BillNo)
                          and (substr(u.BillNo, 1, 1) = 'C' or (d.CwBankName = '应收票据' and substr(u.BillNo, 1, 1) = 'F')))
       and (coalesce(d.BillNo, '') = '' or w.FdatMakeDate is null
            or ((nullif(trim(StartDate), '') is null or w.FdatMakeDate >= cast(StartDate as date))
                and (nullif(trim(EndDate), '') is null or w.FdatMakeDate < cast(EndDate as date) + 1)))
     order by d.fdatDq, d.CwNo;
$$ language sql stable;
