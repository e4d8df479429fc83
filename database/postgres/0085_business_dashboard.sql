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
    t as (select array_agg(n.hi order by n.k) as his, max(n.hi) as last from n),
    x as (
        select v.fdatMakedate as d, v.fdblSigned as a
          from cwgl_calcysk v, t
         where side = 'ysk' and coalesce(v.fbitIscheck, 0) <> 0
           and coalesce(v.fstrBasis, '') in ('', cwgl_receipt_basis()) and v.fdatMakedate < t.last
        union all
        select r.fdatMakeDate, r.fdblAmount
          from cwgl_yfk_rows(cwgl_payment_basis()) r, t
         where side = 'yfk' and r.fdatMakeDate < t.last),
    b as (select width_bucket(x.d, t.his) + 1 as k, sum(x.a) as a from x, t group by 1)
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

-- Profit page: Enterprise_Ratio (kjqj's year) and Enterprise_Ratio1 (the year before), ID, Ratio.
create function SP_Cwgl_Enterprise_YWanalysise(kjqj varchar) returns void as $$
declare
    b record;
begin
    for y in 0..1 loop
        select array_agg(p.ID order by p.ID) as ids, array_agg(p.v order by p.ID) as vals into b
          from cwgl_enterprise_profit(kjqj, y) p;
        perform cwgl_enterprise_table(case y when 0 then 'enterprise_ratio' else 'enterprise_ratio1' end, 'ratio', b.ids, b.vals);
    end loop;
end
$$ language plpgsql set jit = off;

-- Sales page: Enterprise_Sale, Enterprise_Sale1 (ID, Sale).
create function SP_Cwgl_Enterprise_XSEanalysise(kjqj varchar) returns void as $$
declare
    b record;
begin
    for y in 0..1 loop
        select array_agg(s.ID order by s.ID) as ids, array_agg(s.v order by s.ID) as vals into b
          from cwgl_enterprise_sales(kjqj, y) s;
        perform cwgl_enterprise_table(case y when 0 then 'enterprise_sale' else 'enterprise_sale1' end, 'sale', b.ids, b.vals);
    end loop;
end
$$ language plpgsql set jit = off;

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
