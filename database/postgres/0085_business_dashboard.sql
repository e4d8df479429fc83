-- The business dashboard: the year at a glance by month (ticket profit, deliveries less returns,
-- receivable and payable balances at month ends), this year against the year before, each
-- figure read from its one definition (README.md, Business dashboard); today's bills, today's
-- receivable, payable and stock figures, and the money accounts.
-- The chart tables are temporary tables of the session: two users' dashboards never overwrite
-- each other's figures.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The twelve months "01".."12" of the year of period kjqj ("yyyyMM"; the current year when
-- empty), moved back `back` years: each the days of its account period [fdatStart, fdatEnd + 1
-- day) when the period has a row, else the calendar month. A kjqj that is not a period raises
-- [BAD_PERIOD].
create function cwgl_year_months(kjqj varchar, back integer)
returns table (ID varchar, lo timestamp, hi timestamp) as $$
declare
    p varchar := trim(coalesce(kjqj, ''));
    first date;
begin
    if p = '' then
        first := date_trunc('year', current_date)::date;
    elsif p ~ '^[0-9]{4}(0[1-9]|1[0-2])$' then
        first := to_date(left(p, 4) || '0101', 'YYYYMMDD');
    else
        raise exception '[BAD_PERIOD] 会计期间不正确: %', p;
    end if;
    first := (first - make_interval(years => back))::date;
    return query
    select to_char(g.m, 'MM')::varchar, coalesce(a.fdatStart, g.m)::timestamp,
           coalesce(a.fdatEnd::date + 1, (g.m + interval '1 month')::date)::timestamp
      from generate_series(first::timestamp, first + interval '11 months', interval '1 month') as g(m)
      left join AccountPeriod a on a.fstrPeriodID = to_char(g.m, 'YYYYMM')
     order by 1;
end
$$ language plpgsql stable;

-- Ticket profit by month: the profit statistics of each month, Σ FDBLLR of cwgl_ticket_profit
-- over the month's days (its common fees shared over its own tickets).
create function cwgl_enterprise_profit(kjqj varchar, back integer)
returns table (ID varchar, v numeric) as $$
    select m.ID,
           coalesce((select sum(p.FDBLLR)
                       from cwgl_ticket_profit(to_char(m.lo, 'YYYY-MM-DD'), to_char(m.hi - interval '1 day', 'YYYY-MM-DD')) p), 0)
      from cwgl_year_months(kjqj, back) m
     order by m.ID;
$$ language sql stable set jit = off;

-- Sales by month: the audited delivery notes less the audited sales returns made in the month
-- (cwgl_calcysk's signed amounts; the receivables statistics' 本期送货 − 本期退货).
create function cwgl_enterprise_sales(kjqj varchar, back integer)
returns table (ID varchar, v numeric) as $$
    with m as (select * from cwgl_year_months(kjqj, back)),
    x as (
        select v.fdatMakedate as d, v.fdblSigned as a
          from cwgl_calcysk v
         where v.fstrBillType in ('送货单', '退货单') and coalesce(v.fbitIscheck, 0) <> 0
           and v.fdatMakedate >= (select min(lo) from m) and v.fdatMakedate < (select max(hi) from m))
    select m.ID, round(coalesce(sum(x.a), 0), 2)
      from m left join x on x.d >= m.lo and x.d < m.hi
     group by m.ID
     order by m.ID;
$$ language sql stable set jit = off;

-- The receivable ("ysk") or payable ("yfk") balance of every customer or supplier together at the
-- end of each month of both years (back 0 and 1), on the current basis: Σ fdblSigned of the
-- audited cwgl_calcysk rows of the basis made before the month's end (the receivables
-- statistics' 期末应收), or Σ fdblAmount of cwgl_yfk_rows (the payables summary's 期末应付).
-- A month that starts after today has no balance yet (0). The rows are read once: each is summed
-- into the first month whose end lies after it, and a month's balance is what the months up to
-- it took.
create function cwgl_enterprise_balances(side varchar, kjqj varchar)
returns table (back integer, ID varchar, v numeric) as $$
    with m as (
        select 0 as back, y.* from cwgl_year_months(kjqj, 0) y
        union all
        select 1, y.* from cwgl_year_months(kjqj, 1) y),
    n as (select m.*, row_number() over (order by m.hi, m.back desc) as k from m),
    -- The basis read once, not once a posting.
    t as (select array_agg(n.hi order by n.k) as his, max(n.hi) as last, cwgl_receipt_basis() as basis from n),
    x as (
        select v.fdatMakedate as d, v.fdblSigned as a
          from cwgl_calcysk v, t
         where side = 'ysk' and coalesce(v.fbitIscheck, 0) <> 0
           and coalesce(v.fstrBasis, '') in ('', t.basis) and v.fdatMakedate < t.last
        union all
        select r.fdatMakeDate, r.fdblAmount
          from cwgl_yfk_rows(cwgl_payment_basis()) r, t
         where side = 'yfk' and r.fdatMakeDate < t.last),
    -- Materialized: the month rows below read these sums, not the postings, each time.
    b as materialized (select width_bucket(x.d, t.his) + 1 as k, sum(x.a) as a from x, t group by 1)
    select n.back, n.ID,
           case when n.lo > localtimestamp then 0
                else round(coalesce((select sum(b.a) from b where b.k <= n.k), 0), 2) end
      from n
     order by n.back, n.ID;
$$ language sql stable set jit = off;

-- A chart table of the session: created when missing, emptied, filled with the rows given.
create function cwgl_enterprise_table(tbl varchar, col varchar, ids varchar[], vals numeric[]) returns void as $$
begin
    -- The names come from the four functions below, never from a caller.
    if tbl not in ('enterprise_ratio', 'enterprise_ratio1', 'enterprise_sale', 'enterprise_sale1', 'enterprise_ysk',
                   'enterprise_ysk1', 'enterprise_yfk', 'enterprise_yfk1')
       or col not in ('ratio', 'sale', 'ysk', 'yfk') then
        raise exception 'unknown chart table %', tbl;
    end if;
    if to_regclass('pg_temp.' || tbl) is null then
        execute format('create temp table %I (ID varchar(10), %I numeric(18,4))', tbl, col);
    end if;
    execute format('delete from pg_temp.%I', tbl);
    execute format('insert into pg_temp.%I (ID, %I) select i, v from unnest($1, $2) as u(i, v)', tbl, col) using ids, vals;
end
$$ language plpgsql;

-- Profit page: Enterprise_Ratio (kjqj's year) and Enterprise_Ratio1 (the year before), ID, Ratio;
-- sales page: Enterprise_Sale, Enterprise_Sale1 (ID, Sale).
create function cwgl_enterprise_year_tables(kind varchar, kjqj varchar) returns void as $$
declare
    b record;
begin
    for y in 0..1 loop
        select array_agg(m.ID order by m.ID) as ids, array_agg(m.v order by m.ID) as vals into b
          from (select p.ID, p.v from cwgl_enterprise_profit(kjqj, y) p where kind = 'ratio'
                union all
                select s.ID, s.v from cwgl_enterprise_sales(kjqj, y) s where kind = 'sale') m;
        perform cwgl_enterprise_table('enterprise_' || kind || case y when 0 then '' else '1' end, kind, b.ids, b.vals);
    end loop;
end
$$ language plpgsql set jit = off;

create function SP_Cwgl_Enterprise_YWanalysise(kjqj varchar) returns void as $$
    select cwgl_enterprise_year_tables('ratio', kjqj);
$$ language sql;

create function SP_Cwgl_Enterprise_XSEanalysise(kjqj varchar) returns void as $$
    select cwgl_enterprise_year_tables('sale', kjqj);
$$ language sql;

-- Receivables page: Enterprise_ysk, Enterprise_ysk1 (ID, ysk); payables page: Enterprise_yfk,
-- Enterprise_yfk1 (ID, yfk). Both years come from one reading of the postings.
create function cwgl_enterprise_balance_tables(side varchar, kjqj varchar) returns void as $$
declare
    b record;
begin
    for b in select w.back, array_agg(w.ID order by w.ID) as ids, array_agg(w.v order by w.ID) as vals
               from cwgl_enterprise_balances(side, kjqj) w group by w.back loop
        perform cwgl_enterprise_table('enterprise_' || side || case b.back when 0 then '' else '1' end, side, b.ids, b.vals);
    end loop;
end
$$ language plpgsql set jit = off;

create function SP_Cwgl_Enterprise_Yskanalysise(kjqj varchar) returns void as $$
    select cwgl_enterprise_balance_tables('ysk', kjqj);
$$ language sql;

create function SP_Cwgl_Enterprise_Yfkanalysise(kjqj varchar) returns void as $$
    select cwgl_enterprise_balance_tables('yfk', kjqj);
$$ language sql;

-- Today's bills (made on the server's date) by kind: how many and their money. Requisitions and
-- returns count their lines' money (the bill keeps none).
create function SP_Cwgl_Rpt_Cwfx_BillTjList()
returns table (sName varchar, sCount integer, sMoney numeric) as $$
    with d as (select current_date::timestamp as s, current_date::timestamp + interval '1 day' as e),
    k as (
        select 1 as pos, '报价单' as name, count(*) as n, sum(b.fdblBillMoney) as money
          from BGJMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 2, '销售订单', count(*), sum(b.fdblBillMoney) from OperationMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 3, '工艺单', count(*), sum(b.fdblBillMoney) from WorkBillMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 4, '送货单', count(*), sum(b.fdblBillMoney) from OWarehouseMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 5, '退货单', count(*), sum(b.fdblBillMoney) from ReOWarehouseMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 6, '销售发票', count(*), sum(b.fdblBillMoney) from SaleBillMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 7, '收款单', count(*), sum(b.fdblBillMoney) from SaleSettleMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 8, '采购订单', count(*), sum(b.fdblBillMoney) from StockOrderMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 9, '采购入库', count(*), sum(b.fdblBillMoney) from IWarehouseMaster b, d
         where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e and trim(coalesce(b.fstr4, '')) = '采购入库'
        union all
        select 10, '采购退货', count(*), sum(b.fdblBillMoney) from REIWarehouseMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 11, '采购发票', count(*), sum(b.fdblBillMoney) from Cggl_CgglFareMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 12, '付款单', count(*), sum(b.fdblBillMoney) from StockSettleMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 13, '调整单', count(*), sum(b.fdblBILLMoney) from YsYfAdjust b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 13 + r.flag, case r.flag when 1 then '生产领料' else '生产退料' end, count(b.LLD),
               sum((select sum(l.fdblProductMoney) from DrawMatDetail l where l.LLD = b.LLD))
          from (values (1, 0), (2, 1)) as r(flag, red)
          left join DrawMatMaster b on coalesce(b.fbitRedOrBlue, 0) = r.red
                                   and b.fdatMakedate >= (select s from d) and b.fdatMakedate < (select e from d)
         group by r.flag)
    select k.name::varchar, k.n::integer, round(coalesce(k.money, 0), 2) from k order by k.pos;
$$ language sql stable;

-- Today's money figures: the receivables open (QMYS) and due (DQYS) on the receivables basis,
-- the payables open and due (SP_Cggl_Rpt_Whk's) on the payables basis, and the stock value (the
-- inventory valuation's Σ qmje), all at the end of the server's date.
create function SP_Cwgl_Rpt_Cwfx_CwTjList()
returns table (sName varchar, sMoney numeric) as $$
    with ar as (select * from cwgl_ar_open_items(cwgl_receipt_basis(), '', current_date)),
    ap as (select * from cwgl_yfk_open_items(cwgl_payment_basis()) o where o.fdatMakeDate < current_date + 1),
    k as (
        select 1 as pos, '应收帐款' as name, (select sum(ar.fdblwq) from ar) as money
        union all
        select 2, '到期应收', (select sum(ar.fdblwq) from ar where ar.fdatjsDate < current_date + 1)
        union all
        select 3, '应付帐款', (select sum(ap.fdblwq) from ap)
        union all
        select 4, '到期应付', (select sum(ap.fdblwq) from ap where ap.fdatjsDate < current_date + 1)
        union all
        select 5, '存货核算', (select sum(s.qmje) from SP_Final_Rpt_MatStorListCheck('', '', '', current_date::timestamp) s))
    select k.name::varchar, round(coalesce(k.money, 0), 2) from k order by k.pos;
$$ language sql stable;

-- The money accounts and their balances at the end of the server's date.
create function SP_Cwgl_Rpt_Cwfx_CashTjList()
returns table (CwName varchar, CwMoney numeric) as $$
    select b.CwName, b.CwMoney from SP_CW_BALANCEall() b;
$$ language sql stable;

-- Speed over years of bills (the profit reports and the dashboard's profit chart). The common
-- fees and a ticket's outsourcing were planned as hash joins over every requisition line, every
-- job ticket and every purchase receipt, once per call or per ticket (seconds for one month):
-- the date range is a function's result, so the planner guessed thousands of bills. Now each bill
-- of the range reads its own lines, and each line looks its ticket or receipt up by number. The
-- figures are those of 0080 unchanged.
create or replace function cwgl_common_fees(startdate varchar, enddate varchar)
returns table (DJH varchar, FstrFeeName varchar, FDBLMONEY numeric, fstrMemo varchar, fstrMakePerson varchar,
               fdatmakedate timestamp) as $$
    select m.CFD::varchar, coalesce(nullif(trim(m.fstrfyname), ''), '费用')::varchar, round(coalesce(m.fdbl9, 0), 2),
           m.fstrMemo::varchar, m.fstrMakePerson::varchar, m.fdatMakeDate::timestamp
      from Cggl_CgglFareMaster m, cwgl_day_range(startdate, enddate) r
     where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(m.fstr1, '')) <> ''
       and m.fdatMakeDate >= r.s and m.fdatMakeDate < r.e
    union all
    select l.LLD::varchar, coalesce(nullif(trim(l.fstrManualID), ''), '生产领料')::varchar, round(-sum(k.fdblMoney), 2),
           l.fstrMemo::varchar, l.fstrMakePerson::varchar, l.fdatMakedate::timestamp
      from DrawMatMaster l
      cross join lateral (select x.* from DrawMatDetail x where x.LLD = l.LLD offset 0) d
      join Kcgl_CalcKc k on k.fstrBillType = 'LLD' and k.fstrBillNo = d.LLD and k.fintOrder = d.fintOrder,
           cwgl_day_range(startdate, enddate) r
     where l.fdatMakedate >= r.s and l.fdatMakedate < r.e
       and (select w.GZD from WorkBillMaster w where w.GZD = trim(coalesce(d.fstr1, ''))) is null
     group by l.LLD, l.fstrManualID, l.fstrMemo, l.fstrMakePerson, l.fdatMakedate
    union all
    select i.RKD::varchar, '发外加工'::varchar,
           round(sum(coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0)), 2),
           i.fstrMemo::varchar, i.fstrMakePerson::varchar, i.fdatMakeDate::timestamp
      from IWarehouseMaster i
      cross join lateral (select x.* from IWarehouseDetail x where x.RKD = i.RKD offset 0) d,
           cwgl_day_range(startdate, enddate) r
     where coalesce(i.fbitIsCheck, 0) <> 0 and trim(coalesce(i.fstr4, '')) <> '采购入库'
       and i.fdatMakeDate >= r.s and i.fdatMakeDate < r.e
       and (select w.GZD from WorkBillMaster w where w.GZD = trim(coalesce(d.fstrProductID, ''))) is null
     group by i.RKD, i.fstrMemo, i.fstrMakePerson, i.fdatMakeDate;
$$ language sql stable set jit = off;

create or replace function cwgl_ticket_profit(startdate varchar, enddate varchar)
returns table (GZD varchar, FSTRCID varchar, FSTRCNAME varchar, fstr1 varchar, FSTRYWY varchar, FSTRSX varchar,
               fdatDat timestamp, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLSTAFF numeric,
               FDBLFEE numeric, FDBLQT numeric, fdbltz numeric, FDBLLR numeric, fdbl1 numeric, fdbl2 numeric,
               fdbl3 numeric) as $$
    with opt as (
        select coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm27'), '按工单金额') as share_mode,
               coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm17'), '商务印刷') as business,
               coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm18'), '') = '-1' as with_tz),
    t as (select * from cwgl_finished_tickets(startdate, enddate)),
    -- One row per ticket; each figure is looked up by the ticket's number (a per-ticket index
    -- lookup, so a short range reads only its own tickets' rows).
    raw as (
        select t.GZD, t.fstrCustomerid, t.fstrCustomerName, t.fdatCheckDate,
               (select sum(coalesce(d.Fdbl1, 0) - coalesce(d.fdbl3, 0)
                           - coalesce((select sum(coalesce(rd.fdblWBMoney, 0) - coalesce(rd.fdblslRMBMoney, 0))
                                         from ReOWarehouseDetail rd join ReOWarehouseMaster rm on rm.ROW = rd.ROW
                                        where coalesce(rm.fbitIsCheck, 0) <> 0 and rd.fstrSrcId = d.CKD
                                          and rd.fstrSrcIdOrder = d.fintOrder), 0))
                  from OWarehouseDetail d
                  join OWarehouseMaster m on m.CKD = d.CKD and coalesce(m.fbitIsCheck, 0) <> 0
                 where d.FstrSrcId = t.GZD and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD') as money,
               (select -sum(k.fdblMoney)
                  from DrawMatDetail d
                  join Kcgl_CalcKc k on k.fstrBillType = 'LLD' and k.fstrBillNo = d.LLD and k.fintOrder = d.fintOrder
                 where d.fstr1 = t.GZD) as cl,
               (select sum(coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0))
                  from IWarehouseDetail d
                 where d.fstrProductID = t.GZD
                   and (select coalesce(i.fbitIsCheck, 0) <> 0 and trim(coalesce(i.fstr4, '')) <> '采购入库'
                          from IWarehouseMaster i where i.RKD = d.RKD)) as fw,
               (select sum(coalesce(p.fdblBillMoney, 0)) from StockSettleMaster p
                 where p.fstrFKD = t.GZD and coalesce(p.fbitIsCheck, 0) <> 0) as staff,
               (select sum(coalesce(g.fdbl2, 0)) from WorkBillControlGx g where g.GZD = t.GZD) as a2,
               (select sum(coalesce(g.fdbl3, 0)) from WorkBillControlGx g where g.GZD = t.GZD) as a3
          from t),
    base as (
        select r.GZD,
               greatest(case when o.share_mode = '按印张面积'
                             then coalesce(r.a2, 0) + case when o.business = '包装印刷' then coalesce(r.a3, 0) else 0 end
                             else round(coalesce(r.money, 0), 2) end, 0) as w
          from raw r cross join opt o),
    weight as (select b.GZD, case when sum(b.w) over () > 0 then b.w else 1 end as w from base b),
    fee as (select coalesce(sum(f.FDBLMONEY), 0) as total from cwgl_common_fees(startdate, enddate) f),
    share as (
        select w.GZD, round(fee.total * w.w / sum(w.w) over (), 2) as s,
               row_number() over (order by w.w desc, w.GZD) as rk
          from weight w cross join fee),
    shared as (
        select s.GZD, s.s + case when s.rk = 1 then (select total from fee) - sum(s.s) over () else 0 end as v
          from share s),
    tz as (
        select a.GZD, sum(a.Tz) as v from cwgl_ticket_alterations(startdate, enddate, cwgl_receipt_basis()) a
         group by a.GZD),
    figures as (
        select r.GZD, r.fstrCustomerid, r.fstrCustomerName, r.fdatCheckDate,
               round(coalesce(r.money, 0), 2) as money, round(coalesce(r.cl, 0), 2) as cl, round(coalesce(r.fw, 0), 2) as fw,
               round(coalesce(r.staff, 0), 2) as staff, coalesce(sh.v, 0) as fee, coalesce(z.v, 0) as tz,
               coalesce(r.a2, 0) as a2, coalesce(r.a3, 0) as a3
          from raw r
          left join shared sh on sh.GZD = r.GZD
          left join tz z on z.GZD = r.GZD)
    select f.GZD::varchar, coalesce(c.fstrCustomerID, f.fstrCustomerid)::varchar, coalesce(c.fstrCustomerName, f.fstrCustomerName)::varchar,
           coalesce(k.CustomerSortName, c.fstrCustomerParentID, '')::varchar, coalesce(c.Fstrobligate2, '')::varchar,
           coalesce(c.fstrProperty1, '')::varchar, f.fdatCheckDate,
           f.money, f.cl, f.fw, f.staff, f.fee, f.staff + f.fee, f.tz,
           f.money - f.cl - f.fw - f.staff - f.fee + case when o.with_tz then f.tz else 0 end,
           round((f.money - f.cl - f.fw - f.staff - f.fee + case when o.with_tz then f.tz else 0 end) / nullif(f.money, 0) * 100, 2),
           f.a2, case when o.business = '包装印刷' then f.a3 else 0 end
      from figures f cross join opt o
      left join Customer c on c.fstrCustomerID = f.fstrCustomerid
      left join customersort k on k.CustomerSortID = c.fstrCustomerParentID;
$$ language sql stable set jit = off;

-- The alterations that count in a range's tickets, as in 0080, found from the other end: the
-- altered bills first (few), then their lines naming a finished ticket, instead of every line of
-- every finished ticket and every bill behind them.
create or replace function cwgl_ticket_alterations(startdate varchar, enddate varchar, basis varchar)
returns table (GZD varchar, fintID integer, Tz numeric) as $$
    with t as (select f.GZD from cwgl_finished_tickets(startdate, enddate) f),
    g as (select a.* from Cwgl_AlterWqLog a where a.fstrSide = '应收' and a.fstrSourceType = basis),
    part as (
        select d.FstrSrcId::varchar as GZD, d.CKD::varchar as bill, '送货单'::varchar as kind,
               sum(coalesce(d.Fdbl1, 0)) / nullif((select sum(coalesce(x.Fdbl1, 0)) from OWarehouseDetail x where x.CKD = d.CKD), 0) as ratio
          from OWarehouseDetail d
         where basis = '送货单' and d.CKD in (select g.fstrBillNo from g)
           and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD' and d.FstrSrcId in (select t.GZD from t)
         group by d.FstrSrcId, d.CKD
        union all
        select d.FstrSrcId::varchar, s.ssd::varchar, '销售发票'::varchar,
               sum(coalesce(s.fdblProductMoney, 0))
                   / nullif((select sum(coalesce(x.fdblProductMoney, 0)) from SaleBillDetail x where x.ssd = s.ssd), 0)
          from SaleBillDetail s
          join OWarehouseDetail d on d.CKD = s.fstrSrcId and trim(s.fstrSrcOrder) = d.fintOrder::text
         where basis = '销售发票' and s.ssd in (select g.fstrBillNo from g)
           and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD' and d.FstrSrcId in (select t.GZD from t)
         group by d.FstrSrcId, s.ssd)
    select p.GZD, g.fintID, round((coalesce(g.fdblNew, 0) - coalesce(g.fdblOld, 0)) * coalesce(p.ratio, 0), 2)
      from part p
      join g on g.fstrBillNo = p.bill and g.fstrSourceType = p.kind;
$$ language sql stable set jit = off;
