-- Profit and cost analyses: one definition of a job ticket's sales, costs and profit
-- (cwgl_ticket_profit), which every profit report reads; the common fees shared over the tickets,
-- the open-item alterations that count in a ticket's profit, and the theoretical cost by line.
-- See README.md, Ticket profit.
-- The functions run without JIT: their plans are many small index lookups, which compiling only
-- slows down.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The half-open day range [start, end + 1 day) of two date texts; an empty text does not bound.
create function cwgl_day_range(startdate varchar, enddate varchar, out s timestamp, out e timestamp) as $$
    select coalesce(cast(nullif(trim(startdate), '') as timestamp), '-infinity'::timestamp),
           coalesce(cast(nullif(trim(enddate), '') as timestamp) + interval '1 day', 'infinity'::timestamp);
$$ language sql immutable;

-- The job tickets finished (audited) in the range, by their check date.
create function cwgl_finished_tickets(startdate varchar, enddate varchar)
returns table (GZD varchar, fstrCustomerid varchar, fstrCustomerName varchar, fdatCheckDate timestamp) as $$
    select w.GZD::varchar, w.fstrCustomerid::varchar, w.fstrCustomerName::varchar, w.fdatCheckDate::timestamp
      from WorkBillMaster w, cwgl_day_range(startdate, enddate) r
     where coalesce(w.fbitIsCheck, 0) <> 0 and w.fdatCheckDate >= r.s and w.fdatCheckDate < r.e;
$$ language sql stable set jit = off;

-- The common fees of the range: audited fee invoices, the ledger value of requisitions and the
-- audited outsourcing receipts whose lines name no job ticket, each bill made in the range.
create function cwgl_common_fees(startdate varchar, enddate varchar)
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
      join DrawMatDetail d on d.LLD = l.LLD
      join Kcgl_CalcKc k on k.fstrBillType = 'LLD' and k.fstrBillNo = d.LLD and k.fintOrder = d.fintOrder,
           cwgl_day_range(startdate, enddate) r
     where l.fdatMakedate >= r.s and l.fdatMakedate < r.e
       and not exists (select 1 from WorkBillMaster w where w.GZD = trim(coalesce(d.fstr1, '')))
     group by l.LLD, l.fstrManualID, l.fstrMemo, l.fstrMakePerson, l.fdatMakedate
    union all
    select i.RKD::varchar, '发外加工'::varchar,
           round(sum(coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0)), 2),
           i.fstrMemo::varchar, i.fstrMakePerson::varchar, i.fdatMakeDate::timestamp
      from IWarehouseMaster i
      join IWarehouseDetail d on d.RKD = i.RKD,
           cwgl_day_range(startdate, enddate) r
     where coalesce(i.fbitIsCheck, 0) <> 0 and trim(coalesce(i.fstr4, '')) <> '采购入库'
       and i.fdatMakeDate >= r.s and i.fdatMakeDate < r.e
       and not exists (select 1 from WorkBillMaster w where w.GZD = trim(coalesce(d.fstrProductID, '')))
     group by i.RKD, i.fstrMemo, i.fstrMakePerson, i.fdatMakeDate;
$$ language sql stable set jit = off;

-- The open-item alterations (Cwgl_AlterWqLog, side "应收") of the delivery notes ("送货单" basis)
-- or sales invoices ("销售发票" basis) that carry the tickets finished in the range: each
-- alteration (new − old) goes to a ticket by the ticket's part of the bill's line money.
create function cwgl_ticket_alterations(startdate varchar, enddate varchar, basis varchar)
returns table (GZD varchar, fintID integer, Tz numeric) as $$
    with t as (select f.GZD from cwgl_finished_tickets(startdate, enddate) f),
    -- Looked up per ticket ("offset 0" keeps the lookup by the ticket's number).
    lines as (
        select t.GZD, d.CKD, d.fintOrder, d.money
          from t cross join lateral (
                   select x.CKD, x.fintOrder, coalesce(x.Fdbl1, 0) as money from OWarehouseDetail x
                    where x.FstrSrcId = t.GZD and upper(trim(coalesce(x.fstrSrcType, ''))) = 'GZD' offset 0) d),
    part as (
        select l.GZD, l.CKD::varchar as bill, '送货单'::varchar as kind,
               sum(l.money) / nullif((select sum(coalesce(x.Fdbl1, 0)) from OWarehouseDetail x where x.CKD = l.CKD), 0) as ratio
          from lines l group by l.GZD, l.CKD
        union all
        select l.GZD, s.ssd::varchar, '销售发票'::varchar,
               sum(coalesce(s.fdblProductMoney, 0))
                   / nullif((select sum(coalesce(x.fdblProductMoney, 0)) from SaleBillDetail x where x.ssd = s.ssd), 0)
          from lines l join SaleBillDetail s on s.fstrSrcId = l.CKD and trim(s.fstrSrcOrder) = l.fintOrder::text
         group by l.GZD, s.ssd)
    select p.GZD, g.fintID, round((coalesce(g.fdblNew, 0) - coalesce(g.fdblOld, 0)) * coalesce(p.ratio, 0), 2)
      from part p
      join Cwgl_AlterWqLog g on g.fstrBillNo = p.bill and g.fstrSide = '应收' and g.fstrSourceType = p.kind
     where p.kind = basis;
$$ language sql stable set jit = off;

-- One row per job ticket finished in the range: sales, costs and profit (README.md, Ticket profit).
create function cwgl_ticket_profit(startdate varchar, enddate varchar)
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
                  join IWarehouseMaster i on i.RKD = d.RKD and coalesce(i.fbitIsCheck, 0) <> 0
                                         and trim(coalesce(i.fstr4, '')) <> '采购入库'
                 where d.fstrProductID = t.GZD) as fw,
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

-- Rate of a profit over a sales amount, in percent; empty without sales.
create function cwgl_profit_rate(profit numeric, sales numeric) returns numeric as $$
    select round(profit / nullif(sales, 0) * 100, 2);
$$ language sql immutable;

-- The actual cost analysis and the gross profit: the tickets as they are.
create function SP_Cwgl_Rpt_Lrfx(STARTDATE varchar, ENDDATE varchar)
returns table (fstr1 varchar, FSTRYWY varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric,
               FDBLFW numeric, FDBLQT numeric, FDBLLR numeric, fdbl1 numeric, gzd varchar, fdbl2 numeric, fdbl3 numeric,
               fdatDat timestamp) as $$
    select p.fstr1, p.FSTRYWY, p.FSTRCID, p.FSTRCNAME, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR, p.fdbl1,
           p.GZD, p.fdbl2, p.fdbl3, p.fdatDat
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     order by p.GZD;
$$ language sql stable set jit = off;

create function SP_Cwgl_GrossProfit(STARTDATE varchar, ENDDATE varchar)
returns table (FSTRYWY varchar, gzd varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric,
               FDBLFW numeric, FDBLQT numeric, FDBLLR numeric, fdbl1 numeric) as $$
    select p.FSTRYWY, p.GZD, p.FSTRCID, p.FSTRCNAME, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR, p.fdbl1
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     order by p.FSTRYWY, p.GZD;
$$ language sql stable set jit = off;

-- Profit statistics by customer (sName: one customer's code, empty for all).
create function SP_Cwgl_Rpt_LrtjDetail1(STARTDATE varchar, ENDDATE varchar, sName varchar default '')
returns table (FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric,
               fdbltz numeric, FDBLLR numeric, fdbl1 numeric) as $$
    select p.FSTRCID, max(p.FSTRCNAME)::varchar, sum(p.FDBLMONEY), sum(p.FDBLCL), sum(p.FDBLFW), sum(p.FDBLQT),
           sum(p.fdbltz), sum(p.FDBLLR), cwgl_profit_rate(sum(p.FDBLLR), sum(p.FDBLMONEY))
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     where coalesce(trim(sName), '') = '' or p.FSTRCID = trim(sName)
     group by p.FSTRCID
     order by p.FSTRCID;
$$ language sql stable set jit = off;

-- By customer category, salesman, customer property: one row per value.
create function cwgl_profit_by(STARTDATE varchar, ENDDATE varchar, grp_kind varchar)
returns table (grp varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric, FDBLLR numeric,
               fdbl1 numeric) as $$
    select g.v, sum(p.FDBLMONEY), sum(p.FDBLCL), sum(p.FDBLFW), sum(p.FDBLQT), sum(p.FDBLLR),
           cwgl_profit_rate(sum(p.FDBLLR), sum(p.FDBLMONEY))
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
      cross join lateral (select (case grp_kind when 'sort' then p.fstr1 when 'ywy' then p.FSTRYWY else p.FSTRSX end)::varchar as v) g
     group by g.v
     order by g.v;
$$ language sql stable set jit = off;

create function SP_Cwgl_Rpt_LrtjDetail2(STARTDATE varchar, ENDDATE varchar)
returns table (FSTRSORTNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric, FDBLLR numeric,
               fdbl1 numeric) as $$
    select * from cwgl_profit_by(STARTDATE, ENDDATE, 'sort');
$$ language sql stable set jit = off;

create function SP_Cwgl_Rpt_LrtjDetail3(STARTDATE varchar, ENDDATE varchar)
returns table (FSTRNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric, FDBLLR numeric,
               fdbl1 numeric) as $$
    select * from cwgl_profit_by(STARTDATE, ENDDATE, 'ywy');
$$ language sql stable set jit = off;

create function SP_Cwgl_Rpt_LrtjDetail6(STARTDATE varchar, ENDDATE varchar)
returns table (FSTRSORTNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric, FDBLLR numeric,
               fdbl1 numeric) as $$
    select * from cwgl_profit_by(STARTDATE, ENDDATE, 'sx');
$$ language sql stable set jit = off;

-- A ticket's figures (profit included) shared over its product lines by the lines' money (equal
-- parts when the lines have none), the rounding rest on the ticket's first line.
create function cwgl_ticket_line_profit(STARTDATE varchar, ENDDATE varchar)
returns table (GZD varchar, fintOrder integer, FSTRPRODUCTID varchar, FSTRPRODUCTNAME varchar, fstrProductStyle varchar,
               fdblProductQuantity numeric, fstrproductUnit varchar, fdblProductPrice numeric, fstrCustomerName varchar,
               PsortName varchar, FdblProductMoney numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric,
               FDBLLR numeric) as $$
    with p as (select * from cwgl_ticket_profit(STARTDATE, ENDDATE)),
    l as (
        select p.*, d.fintOrder as line, d.fstrProductID as item, d.fstrProductName as name, d.fstrProductStyle as style,
               d.fdblProductQuantity as qty, d.fstrproductUnit as unit, d.fdblProductPrice as price,
               coalesce(d.fstrCustomerName, p.FSTRCNAME) as cname,
               case when sum(abs(coalesce(d.FdblProductMoney, 0))) over (partition by p.GZD) > 0
                    then abs(coalesce(d.FdblProductMoney, 0)) / sum(abs(coalesce(d.FdblProductMoney, 0))) over (partition by p.GZD)
                    else 1.0 / count(*) over (partition by p.GZD) end as ratio,
               row_number() over (partition by p.GZD order by d.fintOrder) as rk
          from p join WorkbillProduct d on d.GZD = p.GZD),
    s as (
        select l.*, round(l.FDBLMONEY * l.ratio, 2) as m, round(l.FDBLCL * l.ratio, 2) as c, round(l.FDBLFW * l.ratio, 2) as f,
               round(l.FDBLQT * l.ratio, 2) as q, round(l.FDBLLR * l.ratio, 2) as r
          from l)
    select s.GZD, s.line, s.item::varchar, s.name::varchar, s.style::varchar, s.qty, s.unit::varchar, s.price, s.cname::varchar,
           coalesce(ps.PsortName, ps1.PsortName, '')::varchar,
           s.m + case when s.rk = 1 then s.FDBLMONEY - sum(s.m) over (partition by s.GZD) else 0 end,
           s.c + case when s.rk = 1 then s.FDBLCL - sum(s.c) over (partition by s.GZD) else 0 end,
           s.f + case when s.rk = 1 then s.FDBLFW - sum(s.f) over (partition by s.GZD) else 0 end,
           s.q + case when s.rk = 1 then s.FDBLQT - sum(s.q) over (partition by s.GZD) else 0 end,
           s.r + case when s.rk = 1 then s.FDBLLR - sum(s.r) over (partition by s.GZD) else 0 end
      from s
      left join Base_CpName b on b.fstrCpid = s.item
      left join Psort ps on ps.PsortId = b.fstrCpSortID
      left join Base_CpName1 b1 on b1.fstrCpid = s.item
      left join Psort ps1 on ps1.PsortId = b1.fstrCpSortID;
$$ language sql stable set jit = off;

-- By printed item: one row per ticket line, the profit what the line keeps of its ticket's.
create function SP_Cwgl_Rpt_LrtjDetail5(STARTDATE varchar, ENDDATE varchar)
returns table (FSTRPRODUCTID varchar, FSTRPRODUCTNAME varchar, fstrProductStyle varchar, fdblProductQuantity numeric,
               fstrproductUnit varchar, fdblProductPrice numeric, fstrCustomerName varchar, FdblProductMoney numeric,
               FDBLCL numeric, FDBLFW numeric, FDBLQT numeric, FDBLLR numeric, fdbl1 numeric, GZD varchar) as $$
    select l.FSTRPRODUCTID, l.FSTRPRODUCTNAME, l.fstrProductStyle, l.fdblProductQuantity, l.fstrproductUnit,
           l.fdblProductPrice, l.fstrCustomerName, l.FdblProductMoney, l.FDBLCL, l.FDBLFW, l.FDBLQT, l.FDBLLR,
           cwgl_profit_rate(l.FDBLLR, l.FdblProductMoney), l.GZD
      from cwgl_ticket_line_profit(STARTDATE, ENDDATE) l
     order by l.FSTRPRODUCTID, l.GZD, l.fintOrder;
$$ language sql stable set jit = off;

-- By printed-item category.
create function SP_Cwgl_Rpt_LrtjDetail4(STARTDATE varchar, ENDDATE varchar)
returns table (PsortName varchar, FdblProductMoney numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric,
               FDBLLR numeric) as $$
    select l.PsortName, sum(l.FdblProductMoney), sum(l.FDBLCL), sum(l.FDBLFW), sum(l.FDBLQT), sum(l.FDBLLR)
      from cwgl_ticket_line_profit(STARTDATE, ENDDATE) l
     group by l.PsortName
     order by l.PsortName;
$$ language sql stable set jit = off;

-- The tickets of one customer, category, salesman or property.
create function SP_Cwgl_Rpt_LrfxDetail1(STARTDATE varchar, ENDDATE varchar, cid varchar)
returns table (FSTRYWY varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric,
               FDBLQT numeric, FDBLLR numeric, fdbl1 numeric, gzd varchar) as $$
    select p.FSTRYWY, p.FSTRCID, p.FSTRCNAME, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR, p.fdbl1, p.GZD
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     where p.FSTRCID = trim(coalesce(cid, ''))
     order by p.GZD;
$$ language sql stable set jit = off;

create function SP_Cwgl_Rpt_LrfxDetail2(STARTDATE varchar, ENDDATE varchar, SortName varchar)
returns table (fstrywy varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric,
               FDBLQT numeric, FDBLLR numeric, fdbl1 numeric, gzd varchar) as $$
    select p.FSTRYWY, p.FSTRCID, p.FSTRCNAME, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR, p.fdbl1, p.GZD
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     where p.fstr1 = trim(coalesce(SortName, ''))
     order by p.GZD;
$$ language sql stable set jit = off;

create function SP_Cwgl_Rpt_LrfxDetail3(STARTDATE varchar, ENDDATE varchar, ywyName varchar)
returns table (fstr1 varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric,
               FDBLQT numeric, FDBLLR numeric, fdbl1 numeric, gzd varchar) as $$
    select p.fstr1, p.FSTRCID, p.FSTRCNAME, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR, p.fdbl1, p.GZD
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     where p.FSTRYWY = trim(coalesce(ywyName, ''))
     order by p.GZD;
$$ language sql stable set jit = off;

create function SP_Cwgl_Rpt_LrfxDetail6(STARTDATE varchar, ENDDATE varchar, SortName varchar)
returns table (fstrywy varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric,
               FDBLQT numeric, FDBLLR numeric, fdbl1 numeric, gzd varchar) as $$
    select p.FSTRYWY, p.FSTRCID, p.FSTRCNAME, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR, p.fdbl1, p.GZD
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     where p.FSTRSX = trim(coalesce(SortName, ''))
     order by p.GZD;
$$ language sql stable set jit = off;

-- The alterations that count in the range's tickets (one row per alteration, its part in Tz).
create function SP_Cwgl_Rpt_LrfxTzDetail(stType varchar, STARTDATE varchar, ENDDATE varchar)
returns table (tallyDATE timestamp, MAKEPERSON varchar, cName varchar, DJH varchar, YSMONEY numeric, GZDMONEY numeric,
               Tz numeric) as $$
    select g.fdatMakeDate::timestamp, g.fstrUser::varchar,
           coalesce(n.fstrCustomerName, s.fstrCustomerName, '')::varchar, g.fstrBillNo::varchar,
           g.fdblOld, g.fdblNew, sum(a.Tz)
      from cwgl_ticket_alterations(STARTDATE, ENDDATE,
                                   case when coalesce(trim(stType), '') = '送货单' then '送货单' else '销售发票' end) a
      join Cwgl_AlterWqLog g on g.fintID = a.fintID
      left join OWarehouseMaster n on n.CKD = g.fstrBillNo
      left join SaleBillMaster s on s.SSD = g.fstrBillNo
     group by g.fintID, g.fdatMakeDate, g.fstrUser, n.fstrCustomerName, s.fstrCustomerName, g.fstrBillNo, g.fdblOld, g.fdblNew
     order by g.fdatMakeDate, g.fintID;
$$ language sql stable set jit = off;

-- The fee bills shared over the range's tickets.
create function SP_Cwgl_Rpt_LrfxApportionDetail(STARTDATE varchar, ENDDATE varchar)
returns table (FstrFeeName varchar, FDBLMONEY numeric, fstrMemo varchar, fstrMakePerson varchar, fdatmakedate timestamp,
               DJH varchar) as $$
    select f.FstrFeeName, f.FDBLMONEY, f.fstrMemo, f.fstrMakePerson, f.fdatmakedate, f.DJH
      from cwgl_common_fees(STARTDATE, ENDDATE) f
     where exists (select 1 from cwgl_finished_tickets(STARTDATE, ENDDATE))
     order by f.fdatmakedate, f.DJH;
$$ language sql stable set jit = off;

-- The theoretical cost: tickets made in the range (of the customers whose name contains sCus),
-- the ticket's cost WorkBillMaster.fdbl1 shared over its lines by their money, the rounding rest
-- on the first line; the price is the line's cost over its quantity.
create function SP_Cwgl_Rpt_Lrfx1(STARTDATE varchar, ENDDATE varchar, sCus varchar default '')
returns table (GZD varchar, fdatMakeDate timestamp, fstrCustomerName varchar, FstrProductName varchar,
               fstrProductStyle varchar, fdblProductQuantity numeric, fstrproductUnit varchar, fdblProductPrice numeric,
               fdblproductMoney numeric, fstrCustomerID varchar) as $$
    with l as (
        select w.GZD, w.fdatMakeDate, coalesce(d.fstrCustomerName, w.fstrCustomerName) as cname, w.fstrCustomerid,
               d.fintOrder, d.fstrProductName, d.fstrProductStyle, d.fdblProductQuantity, d.fstrproductUnit,
               coalesce(w.fdbl1, 0) as cost,
               case when sum(abs(coalesce(d.FdblProductMoney, 0))) over (partition by w.GZD) > 0
                    then abs(coalesce(d.FdblProductMoney, 0)) / sum(abs(coalesce(d.FdblProductMoney, 0))) over (partition by w.GZD)
                    else 1.0 / count(*) over (partition by w.GZD) end as ratio,
               row_number() over (partition by w.GZD order by d.fintOrder) as rk
          from WorkBillMaster w
          join WorkbillProduct d on d.GZD = w.GZD,
               cwgl_day_range(STARTDATE, ENDDATE) r
         where w.fdatMakeDate >= r.s and w.fdatMakeDate < r.e
           and (coalesce(trim(sCus), '') = '' or position(trim(sCus) in coalesce(w.fstrCustomerName, '')) > 0)),
    s as (select l.*, round(l.cost * l.ratio, 2) as m from l),
    f as (select s.*, s.m + case when s.rk = 1 then s.cost - sum(s.m) over (partition by s.GZD) else 0 end as money from s)
    select f.GZD::varchar, f.fdatMakeDate::timestamp, f.cname::varchar, f.fstrProductName::varchar, f.fstrProductStyle::varchar,
           f.fdblProductQuantity, f.fstrproductUnit::varchar,
           round(f.money / nullif(f.fdblProductQuantity, 0), 4), f.money, f.fstrCustomerid::varchar
      from f
     order by f.GZD, f.fintOrder;
$$ language sql stable set jit = off;
