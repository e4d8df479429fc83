-- Ticket profit over a set of tickets at once: the same figures as 0080/0085 (README.md, Ticket
-- profit), computed in a few grouped passes over the tickets of the period instead of one lookup
-- per ticket and figure. Each source is read by one index scan over the whole set of numbers
-- ("= any(array)"), the bills behind the lines likewise, and the results are joined by hash. The
-- report functions, the profit chart of the dashboard and the per-ticket functions read these.
-- The planner guesses ten numbers for an array it does not know, so it would join the twenty
-- thousand tickets of a year by nested loops (quadratic) and sort them: these functions run
-- without nested loops and sorts (enable_nestloop, enable_sort off), every lookup an index scan
-- over the whole array, every join and grouping by hash.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The cost figures of a set of job tickets, one row per distinct number: sales without tax less
-- returns (money), material (cl), outsourcing (fw), staff payments (staff), and the sheet and
-- corrugated areas of the parts (a2, a3); a ticket without any row of a source reads null there.
create function cwgl_ticket_costs(gzds varchar[])
returns table (GZD varchar, money numeric, cl numeric, fw numeric, staff numeric, a2 numeric, a3 numeric) as $$
    with tickets as (select distinct u.g as GZD from unnest(gzds) as u(g)),
    -- The lines of each note and ticket summed in the one pass over the lines; the few returned
    -- lines are taken off afterwards (joined by note and ticket, so only lines of the set count).
    sales as materialized (
        select d.CKD, d.FstrSrcId as GZD, sum(coalesce(d.Fdbl1, 0) - coalesce(d.fdbl3, 0)) as v
          from OWarehouseDetail d
         where d.FstrSrcId = any(gzds) and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD'
         group by 1, 2),
    notes as materialized (
        select m.CKD from OWarehouseMaster m
         where m.CKD = any(array(select distinct x.CKD from sales x)) and coalesce(m.fbitIsCheck, 0) <> 0),
    return_lines as materialized (
        select rd.ROW, rd.fstrSrcId as CKD, rd.fstrSrcIdOrder as line,
               coalesce(rd.fdblWBMoney, 0) - coalesce(rd.fdblslRMBMoney, 0) as v
          from ReOWarehouseDetail rd where rd.fstrSrcId = any(array(select n.CKD from notes n))),
    returned as materialized (
        select x.CKD, x.line, sum(x.v) as v
          from return_lines x join ReOWarehouseMaster rm on rm.ROW = x.ROW
         where rm.ROW = any(array(select distinct x.ROW from return_lines x)) and coalesce(rm.fbitIsCheck, 0) <> 0
         group by 1, 2),
    returned_sales as (
        select d.CKD, d.FstrSrcId as GZD, sum(r.v) as v
          from returned r join OWarehouseDetail d on d.CKD = r.CKD and d.fintOrder = r.line
         where d.CKD = any(array(select distinct r.CKD from returned r))
           and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD'
         group by 1, 2),
    money as (
        select x.GZD, sum(x.v - coalesce(r.v, 0)) as v
          from sales x
          join notes n on n.CKD = x.CKD
          left join returned_sales r on r.CKD = x.CKD and r.GZD = x.GZD
         group by x.GZD),
    issues as materialized (select d.LLD, d.fintOrder, d.fstr1 as GZD from DrawMatDetail d where d.fstr1 = any(gzds)),
    cl as (
        select i.GZD, -sum(k.fdblMoney) as v
          from issues i
          join Kcgl_CalcKc k on k.fstrBillType = 'LLD' and k.fstrBillNo = i.LLD and k.fintOrder = i.fintOrder
         where k.fstrBillNo = any(array(select distinct i.LLD from issues i))
         group by i.GZD),
    outs as materialized (
        select d.RKD, d.fstrProductID as GZD, coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0) as v
          from IWarehouseDetail d where d.fstrProductID = any(gzds)),
    fw as (
        select o.GZD, sum(o.v) as v
          from outs o join IWarehouseMaster i on i.RKD = o.RKD
         where i.RKD = any(array(select distinct o.RKD from outs o))
           and coalesce(i.fbitIsCheck, 0) <> 0 and trim(coalesce(i.fstr4, '')) <> '采购入库'
         group by o.GZD),
    staff as (
        select p.fstrFKD as GZD, sum(coalesce(p.fdblBillMoney, 0)) as v
          from StockSettleMaster p
         where p.fstrFKD = any(gzds) and coalesce(p.fbitIsCheck, 0) <> 0
         group by 1),
    area as (
        select g.GZD, sum(coalesce(g.fdbl2, 0)) as a2, sum(coalesce(g.fdbl3, 0)) as a3
          from WorkBillControlGx g where g.GZD = any(gzds)
         group by 1)
    select t.GZD::varchar, m.v, c.v, f.v, s.v, a.a2, a.a3
      from tickets t
      left join money m on m.GZD = t.GZD
      left join cl c on c.GZD = t.GZD
      left join fw f on f.GZD = t.GZD
      left join staff s on s.GZD = t.GZD
      left join area a on a.GZD = t.GZD;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off set enable_sort = off;

-- The common fee bills made in [s, e) (README.md, Ticket profit, Common fees). The lines of the
-- requisitions and outsourcing receipts of the range are read together, and the tickets they name
-- are looked up once as a set.
create function cwgl_common_fee_bills(s timestamp, e timestamp)
returns table (DJH varchar, FstrFeeName varchar, FDBLMONEY numeric, fstrMemo varchar, fstrMakePerson varchar,
               fdatmakedate timestamp) as $$
    with req as materialized (
        select l.LLD, l.fstrManualID, l.fstrMemo, l.fstrMakePerson, l.fdatMakedate
          from DrawMatMaster l where l.fdatMakedate >= s and l.fdatMakedate < e),
    req_lines as materialized (
        select d.LLD, d.fintOrder, trim(coalesce(d.fstr1, '')) as GZD
          from DrawMatDetail d where d.LLD = any(array(select r.LLD from req r))),
    req_named as (
        select w.GZD from WorkBillMaster w where w.GZD = any(array(select distinct x.GZD from req_lines x))),
    req_common as materialized (
        select x.LLD, x.fintOrder from req_lines x where not exists (select 1 from req_named n where n.GZD = x.GZD)),
    req_value as (
        select c.LLD, sum(k.fdblMoney) as v
          from req_common c
          join Kcgl_CalcKc k on k.fstrBillType = 'LLD' and k.fstrBillNo = c.LLD and k.fintOrder = c.fintOrder
         where k.fstrBillNo = any(array(select distinct c.LLD from req_common c))
         group by c.LLD),
    outs as materialized (
        select i.RKD, i.fstrMemo, i.fstrMakePerson, i.fdatMakeDate
          from IWarehouseMaster i
         where coalesce(i.fbitIsCheck, 0) <> 0 and trim(coalesce(i.fstr4, '')) <> '采购入库'
           and i.fdatMakeDate >= s and i.fdatMakeDate < e),
    out_lines as materialized (
        select d.RKD, trim(coalesce(d.fstrProductID, '')) as GZD,
               coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0) as v
          from IWarehouseDetail d where d.RKD = any(array(select o.RKD from outs o))),
    out_named as (
        select w.GZD from WorkBillMaster w where w.GZD = any(array(select distinct x.GZD from out_lines x))),
    out_value as (
        select x.RKD, sum(x.v) as v
          from out_lines x where not exists (select 1 from out_named n where n.GZD = x.GZD)
         group by x.RKD)
    select m.CFD::varchar, coalesce(nullif(trim(m.fstrfyname), ''), '费用')::varchar, round(coalesce(m.fdbl9, 0), 2),
           m.fstrMemo::varchar, m.fstrMakePerson::varchar, m.fdatMakeDate::timestamp
      from Cggl_CgglFareMaster m
     where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(m.fstr1, '')) <> ''
       and m.fdatMakeDate >= s and m.fdatMakeDate < e
    union all
    select r.LLD::varchar, coalesce(nullif(trim(r.fstrManualID), ''), '生产领料')::varchar, round(-v.v, 2),
           r.fstrMemo::varchar, r.fstrMakePerson::varchar, r.fdatMakedate::timestamp
      from req r join req_value v on v.LLD = r.LLD
    union all
    select o.RKD::varchar, '发外加工'::varchar, round(v.v, 2), o.fstrMemo::varchar, o.fstrMakePerson::varchar,
           o.fdatMakeDate::timestamp
      from outs o join out_value v on v.RKD = o.RKD;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off set enable_sort = off;

create or replace function cwgl_common_fees(startdate varchar, enddate varchar)
returns table (DJH varchar, FstrFeeName varchar, FDBLMONEY numeric, fstrMemo varchar, fstrMakePerson varchar,
               fdatmakedate timestamp) as $$
    select f.* from cwgl_day_range(startdate, enddate) r, cwgl_common_fee_bills(r.s, r.e) f;
$$ language sql stable set jit = off;

-- The open-item alterations of a set of tickets on a basis (README.md, Ticket profit,
-- Alterations): found from the altered bills (few) to their lines naming one of the tickets.
create function cwgl_ticket_alterations_of(gzds varchar[], basis varchar)
returns table (GZD varchar, fintID integer, Tz numeric) as $$
    with g as (select a.* from Cwgl_AlterWqLog a where a.fstrSide = '应收' and a.fstrSourceType = basis),
    part as (
        select d.FstrSrcId::varchar as GZD, d.CKD::varchar as bill, '送货单'::varchar as kind,
               sum(coalesce(d.Fdbl1, 0)) / nullif((select sum(coalesce(x.Fdbl1, 0)) from OWarehouseDetail x where x.CKD = d.CKD), 0) as ratio
          from OWarehouseDetail d
         where basis = '送货单' and d.CKD = any(array(select g.fstrBillNo from g))
           and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD' and d.FstrSrcId = any(gzds)
         group by d.FstrSrcId, d.CKD
        union all
        select d.FstrSrcId::varchar, s.ssd::varchar, '销售发票'::varchar,
               sum(coalesce(s.fdblProductMoney, 0))
                   / nullif((select sum(coalesce(x.fdblProductMoney, 0)) from SaleBillDetail x where x.ssd = s.ssd), 0)
          from SaleBillDetail s
          join OWarehouseDetail d on d.CKD = s.fstrSrcId and trim(s.fstrSrcOrder) = d.fintOrder::text
         where basis = '销售发票' and s.ssd = any(array(select g.fstrBillNo from g))
           and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD' and d.FstrSrcId = any(gzds)
         group by d.FstrSrcId, s.ssd)
    select p.GZD, g.fintID, round((coalesce(g.fdblNew, 0) - coalesce(g.fdblOld, 0)) * coalesce(p.ratio, 0), 2)
      from part p
      join g on g.fstrBillNo = p.bill and g.fstrSourceType = p.kind;
$$ language sql stable set jit = off;

create or replace function cwgl_ticket_alterations(startdate varchar, enddate varchar, basis varchar)
returns table (GZD varchar, fintID integer, Tz numeric) as $$
    select a.* from cwgl_ticket_alterations_of(array(select f.GZD from cwgl_finished_tickets(startdate, enddate) f), basis) a;
$$ language sql stable set jit = off;

-- The ticket figures of several ranges at once (README.md, Ticket profit): range k (1-based) is
-- [startdates[k], enddates[k]]; every range has its own finished tickets and its own common fees
-- shared over them, exactly as cwgl_ticket_profit of that range alone. The costs of all the
-- tickets of all ranges are read in one pass.
create function cwgl_ticket_profit_ranges(startdates varchar[], enddates varchar[])
returns table (period integer, GZD varchar, FSTRCID varchar, FSTRCNAME varchar, fstr1 varchar, FSTRYWY varchar,
               FSTRSX varchar, fdatDat timestamp, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric,
               FDBLSTAFF numeric, FDBLFEE numeric, FDBLQT numeric, fdbltz numeric, FDBLLR numeric, fdbl1 numeric,
               fdbl2 numeric, fdbl3 numeric) as $$
    with opt as (
        select coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm27'), '按工单金额') as share_mode,
               coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm17'), '商务印刷') as business,
               coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm18'), '') = '-1' as with_tz),
    p as (select u.k::integer as period, u.sd, u.ed from unnest(startdates, enddates) with ordinality as u(sd, ed, k)),
    t as materialized (
        select p.period, f.* from p cross join lateral cwgl_finished_tickets(p.sd, p.ed) f),
    costs as materialized (select c.* from cwgl_ticket_costs(array(select t.GZD from t)) c),
    raw as (
        select t.period, t.GZD, t.fstrCustomerid, t.fstrCustomerName, t.fdatCheckDate,
               c.money, c.cl, c.fw, c.staff, c.a2, c.a3
          from t left join costs c on c.GZD = t.GZD),
    base as (
        select r.period, r.GZD,
               greatest(case when o.share_mode = '按印张面积'
                             then coalesce(r.a2, 0) + case when o.business = '包装印刷' then coalesce(r.a3, 0) else 0 end
                             else round(coalesce(r.money, 0), 2) end, 0) as w
          from raw r cross join opt o),
    weight as (
        select b.period, b.GZD, case when sum(b.w) over (partition by b.period) > 0 then b.w else 1 end as w from base b),
    fee as materialized (
        select p.period, coalesce(sum(f.FDBLMONEY), 0) as total
          from p left join lateral cwgl_common_fees(p.sd, p.ed) f on true
         where p.period in (select t.period from t)
         group by p.period),
    share as (
        select w.period, w.GZD, fee.total, round(fee.total * w.w / sum(w.w) over (partition by w.period), 2) as s,
               row_number() over (partition by w.period order by w.w desc, w.GZD) as rk
          from weight w join fee on fee.period = w.period),
    shared as (
        select s.period, s.GZD,
               s.s + case when s.rk = 1 then s.total - sum(s.s) over (partition by s.period) else 0 end as v
          from share s),
    tz as (
        select a.GZD, sum(a.Tz) as v
          from cwgl_ticket_alterations_of(array(select t.GZD from t), cwgl_receipt_basis()) a
         group by a.GZD),
    figures as (
        select r.period, r.GZD, r.fstrCustomerid, r.fstrCustomerName, r.fdatCheckDate,
               round(coalesce(r.money, 0), 2) as money, round(coalesce(r.cl, 0), 2) as cl, round(coalesce(r.fw, 0), 2) as fw,
               round(coalesce(r.staff, 0), 2) as staff, coalesce(sh.v, 0) as fee, coalesce(z.v, 0) as tz,
               coalesce(r.a2, 0) as a2, coalesce(r.a3, 0) as a3
          from raw r
          left join shared sh on sh.period = r.period and sh.GZD = r.GZD
          left join tz z on z.GZD = r.GZD)
    select f.period, f.GZD::varchar, coalesce(c.fstrCustomerID, f.fstrCustomerid)::varchar,
           coalesce(c.fstrCustomerName, f.fstrCustomerName)::varchar,
           coalesce(k.CustomerSortName, c.fstrCustomerParentID, '')::varchar, coalesce(c.Fstrobligate2, '')::varchar,
           coalesce(c.fstrProperty1, '')::varchar, f.fdatCheckDate,
           f.money, f.cl, f.fw, f.staff, f.fee, f.staff + f.fee, f.tz,
           f.money - f.cl - f.fw - f.staff - f.fee + case when o.with_tz then f.tz else 0 end,
           round((f.money - f.cl - f.fw - f.staff - f.fee + case when o.with_tz then f.tz else 0 end) / nullif(f.money, 0) * 100, 2),
           f.a2, case when o.business = '包装印刷' then f.a3 else 0 end
      from figures f cross join opt o
      left join Customer c on c.fstrCustomerID = f.fstrCustomerid
      left join customersort k on k.CustomerSortID = c.fstrCustomerParentID;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off set enable_sort = off;

-- One row per job ticket finished in the range: the one range of cwgl_ticket_profit_ranges.
create or replace function cwgl_ticket_profit(startdate varchar, enddate varchar)
returns table (GZD varchar, FSTRCID varchar, FSTRCNAME varchar, fstr1 varchar, FSTRYWY varchar, FSTRSX varchar,
               fdatDat timestamp, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLSTAFF numeric,
               FDBLFEE numeric, FDBLQT numeric, fdbltz numeric, FDBLLR numeric, fdbl1 numeric, fdbl2 numeric,
               fdbl3 numeric) as $$
    select p.GZD, p.FSTRCID, p.FSTRCNAME, p.fstr1, p.FSTRYWY, p.FSTRSX, p.fdatDat, p.FDBLMONEY, p.FDBLCL, p.FDBLFW,
           p.FDBLSTAFF, p.FDBLFEE, p.FDBLQT, p.fdbltz, p.FDBLLR, p.fdbl1, p.fdbl2, p.fdbl3
      from cwgl_ticket_profit_ranges(array[startdate], array[enddate]) p;
$$ language sql stable set jit = off;

-- Ticket profit by month for the dashboard: Σ FDBLLR of the tickets of each month, every month a range
-- of its own (its common fees shared over its own tickets), all twelve read together.
create or replace function cwgl_enterprise_profit(kjqj varchar, back integer)
returns table (ID varchar, v numeric) as $$
    with m as materialized (
        select y.ID, to_char(y.lo, 'YYYY-MM-DD') as sd, to_char(y.hi - interval '1 day', 'YYYY-MM-DD') as ed,
               row_number() over (order by y.ID)::integer as k
          from cwgl_year_months(kjqj, back) y),
    p as (
        select p.period, sum(p.FDBLLR) as v
          from cwgl_ticket_profit_ranges(array(select m.sd from m order by m.k), array(select m.ed from m order by m.k)) p
         group by p.period)
    select m.ID, coalesce(p.v, 0)
      from m left join p on p.period = m.k
     order by m.ID;
$$ language sql stable set jit = off;

-- The theoretical cost per line (README.md, Ticket profit, SP_Cwgl_Rpt_Lrfx1) of a set of job
-- tickets: WorkBillMaster.fdbl1 shared over the product lines of each ticket by their money (equally
-- when they have none), each share rounded to cents with the rest on the first line of the ticket.
create function cwgl_ticket_theory_lines(gzds varchar[])
returns table (GZD varchar, fintOrder integer, fstrProductID varchar, fstrProductStyle varchar,
               fdblProductQuantity numeric, fdblMoney numeric) as $$
    with l as (
        select w.GZD, d.fintOrder, trim(coalesce(d.fstrProductID, '')) as pid, coalesce(trim(d.fstrProductStyle), '') as style,
               d.fdblProductQuantity, coalesce(w.fdbl1, 0) as cost,
               case when sum(abs(coalesce(d.FdblProductMoney, 0))) over (partition by w.GZD) > 0
                    then abs(coalesce(d.FdblProductMoney, 0)) / sum(abs(coalesce(d.FdblProductMoney, 0))) over (partition by w.GZD)
                    else 1.0 / count(*) over (partition by w.GZD) end as ratio,
               row_number() over (partition by w.GZD order by d.fintOrder) as rk
          from WorkBillMaster w join WorkbillProduct d on d.GZD = w.GZD
         where w.GZD = any(gzds) and d.GZD = any(gzds)),
    s as (select l.*, round(l.cost * l.ratio, 2) as m from l)
    select s.GZD::varchar, s.fintOrder, s.pid::varchar, s.style::varchar, s.fdblProductQuantity,
           s.m + case when s.rk = 1 then s.cost - sum(s.m) over (partition by s.GZD) else 0 end
      from s;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off set enable_sort = off;

-- The lines of one ticket by the definition above.
create or replace function cwgl_ticket_theory(gzd varchar)
returns table (fintOrder integer, fstrProductID varchar, fstrProductStyle varchar, fdblProductQuantity numeric,
               fdblMoney numeric) as $$
    select t.fintOrder, t.fstrProductID, t.fstrProductStyle, t.fdblProductQuantity, t.fdblMoney
      from cwgl_ticket_theory_lines(array[gzd]) t;
$$ language sql stable;

-- The theoretical cost report, the shares of the tickets of the range read as one set.
create or replace function SP_Cwgl_Rpt_Lrfx1(STARTDATE varchar, ENDDATE varchar, sCus varchar default '')
returns table (GZD varchar, fdatMakeDate timestamp, fstrCustomerName varchar, FstrProductName varchar,
               fstrProductStyle varchar, fdblProductQuantity numeric, fstrproductUnit varchar, fdblProductPrice numeric,
               fdblproductMoney numeric, fstrCustomerID varchar) as $$
    with w as materialized (
        select w.GZD, w.fdatMakeDate, w.fstrCustomerName, w.fstrCustomerid
          from WorkBillMaster w, cwgl_day_range(STARTDATE, ENDDATE) r
         where w.fdatMakeDate >= r.s and w.fdatMakeDate < r.e
           and (coalesce(trim(sCus), '') = '' or position(trim(sCus) in coalesce(w.fstrCustomerName, '')) > 0)),
    c as materialized (select c.* from cwgl_ticket_theory_lines(array(select w.GZD from w)) c)
    select w.GZD::varchar, w.fdatMakeDate::timestamp, coalesce(d.fstrCustomerName, w.fstrCustomerName)::varchar,
           d.fstrProductName::varchar, d.fstrProductStyle::varchar, d.fdblProductQuantity, d.fstrproductUnit::varchar,
           round(c.fdblMoney / nullif(d.fdblProductQuantity, 0), 4), c.fdblMoney, w.fstrCustomerid::varchar
      from w
      join c on c.GZD = w.GZD
      join WorkbillProduct d on d.GZD = c.GZD and d.fintOrder = c.fintOrder
     where d.GZD = any(array(select w.GZD from w))
     order by w.GZD, d.fintOrder;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off set enable_sort = off;
