-- Material usage analysis and employee performance (full edition).

-- One row per audited requisition or material-return line with a material: the ledger's LLD
-- movement (only audited bills have one) with its line and bill. Counts and money are signed as
-- usage: an issue positive, a return negative; the day is the movement's (the check date).
create view Scgl_UsageLine_View as
select k.fdatDate, d.LLD, d.fintOrder, coalesce(trim(m.fstrManualID), '') as fstrKind,
       case when coalesce(m.fbitRedOrBlue, 0) <> 0 then 1 else 0 end as fintReturn,
       d.fstr1 as GZD, trim(d.fstrProductID) as fstrProductID, d.fstrProductName,
       coalesce(trim(d.fstrProductStyle), '') as fstrProductStyle, coalesce(d.fstr5, '') as fstr5,
       coalesce(trim(d.fstrjch), '') as fstrPart, coalesce(trim(d.fstrXh), '') as fstrMachine,
       coalesce(trim(d.fstrMemo), '') as fstrReason,
       -coalesce(k.fdblJs, 0) as fdblCount, -coalesce(k.fdblMoney, 0) as fdblMoney
  from Kcgl_CalcKc k
  join DrawMatDetail d on d.LLD = k.fstrBillNo and d.fintOrder = k.fintOrder
  join DrawMatMaster m on m.LLD = d.LLD
 where k.fstrBillType = 'LLD';

-- Usage per job ticket made in [startDate, endDate + 1 day) and material (with its size): the
-- ticket's material need against what audited requisitions issued ("生产领料"), returned and
-- supplemented ("生产补料", whose money is the loss and whose reasons are listed), in counts.
create function scgl_usage_by_ticket(startDate date, endDate date)
returns table (GZD varchar, fstrMatID varchar, fstrMatName varchar, FSTRBJ varchar, fstrProductStyle varchar,
               fdblMatQty5 numeric, fstr5 varchar, fdblLl numeric, fdblTl numeric, fdblBl numeric,
               fdblProductMoney numeric, fstrmemo varchar, fdblMoney numeric) as $$
    with t as (select w.GZD from WorkBillMaster w
                where w.fdatMakeDate >= startDate and w.fdatMakeDate < endDate + 1),
    need as (select d.GZD as gzd, trim(d.fstrProductID) as pid, coalesce(trim(d.fstrProductStyle), '') as style,
                    max(d.fstrProductName) as pname, string_agg(distinct nullif(trim(d.Fstr2), ''), ',') as part,
                    max(d.fstrproductUnit) as unit, sum(coalesce(d.fdblProductQuantity, 0)) as qty
               from WorkBillDetail d join t on t.GZD = d.GZD
              where trim(coalesce(d.fstrProductID, '')) <> ''
              group by 1, 2, 3),
    used as (select u.GZD as gzd, u.fstrProductID as pid, u.fstrProductStyle as style, max(u.fstrProductName) as pname,
                    string_agg(distinct nullif(u.fstrPart, ''), ',') as part, max(nullif(u.fstr5, '')) as unit,
                    sum(case when u.fintReturn = 0 and u.fstrKind = '生产领料' then u.fdblCount else 0 end) as ll,
                    sum(case when u.fintReturn <> 0 then -u.fdblCount else 0 end) as tl,
                    sum(case when u.fintReturn = 0 and u.fstrKind = '生产补料' then u.fdblCount else 0 end) as bl,
                    sum(case when u.fintReturn = 0 and u.fstrKind = '生产补料' then u.fdblMoney else 0 end) as loss,
                    string_agg(distinct case when u.fintReturn = 0 and u.fstrKind = '生产补料'
                                             then nullif(u.fstrReason, '') end, ',') as reason,
                    sum(u.fdblMoney) as money
               from Scgl_UsageLine_View u join t on t.GZD = u.GZD
              group by 1, 2, 3)
    select coalesce(n.gzd, u.gzd)::varchar, coalesce(n.pid, u.pid)::varchar, coalesce(n.pname, u.pname)::varchar,
           coalesce(n.part, u.part, '')::varchar, coalesce(n.style, u.style)::varchar, coalesce(n.qty, 0)::numeric,
           coalesce(u.unit, n.unit, '')::varchar, coalesce(u.ll, 0)::numeric, coalesce(u.tl, 0)::numeric,
           coalesce(u.bl, 0)::numeric, round(coalesce(u.loss, 0), 2)::numeric, coalesce(u.reason, '')::varchar,
           round(coalesce(u.money, 0), 2)::numeric
      from need n
      full join used u on u.gzd = n.gzd and u.pid = n.pid and u.style = n.style
     order by 1, 2, 5;
$$ language sql stable set jit = off;

-- The usage lines of [startDate, endDate + 1 day) named by a grouping: "2" the machine, "3" the
-- requisition type, "4" the material's category (its name, else its code).
create function scgl_usage_lines(startDate date, endDate date, stype varchar)
returns table (sName varchar, fstrProductID varchar, fstrProductName varchar, fstrProductStyle varchar, fdbl5 numeric,
               fstr5 varchar, fdblProductMoney numeric, fdstr1 varchar, fdatDate timestamp, LLD varchar,
               fintOrder integer) as $$
    select (case trim(stype)
                when '2' then u.fstrMachine
                when '3' then u.fstrKind
                else coalesce(nullif(trim(p.fstrparentproductname), ''), trim(p.fstrParentProduct), '') end)::varchar,
           u.fstrProductID::varchar, u.fstrProductName::varchar, u.fstrProductStyle::varchar, u.fdblCount::numeric,
           u.fstr5::varchar, round(u.fdblMoney, 2)::numeric, coalesce(trim(u.GZD), '')::varchar, u.fdatDate::timestamp,
           u.LLD::varchar, u.fintOrder
      from Scgl_UsageLine_View u
      left join Product p on p.fstrProductID = u.fstrProductID
     where u.fdatDate >= startDate and u.fdatDate < endDate + 1;
$$ language sql stable set jit = off;

-- The detail windows: "1" by job ticket (tickets made in the range), "2" to "4" the lines by
-- machine, type or category. One row shape serves both; each window shows its own columns.
create function SP_Scgl_Llanalysise_List(startDate date, endDate date, stype varchar)
returns table (GZD varchar, fstrMatID varchar, fstrMatName varchar, FSTRBJ varchar, fstrProductStyle varchar,
               fdblMatQty5 numeric, fstr5 varchar, fdblLl numeric, fdblTl numeric, fdblBl numeric,
               fdblProductMoney numeric, fstrmemo varchar, sName varchar, fstrProductID varchar,
               fstrProductName varchar, fdbl5 numeric, fdstr1 varchar) as $$
    select t.GZD, t.fstrMatID, t.fstrMatName, t.FSTRBJ, t.fstrProductStyle, t.fdblMatQty5, t.fstr5, t.fdblLl, t.fdblTl,
           t.fdblBl, t.fdblProductMoney, t.fstrmemo, cast(null as varchar), cast(null as varchar), cast(null as varchar),
           cast(null as numeric), cast(null as varchar)
      from scgl_usage_by_ticket(startDate, endDate) t
     where trim(coalesce(stype, '')) = '1'
    union all
    select * from (
        select cast(null as varchar), cast(null as varchar), cast(null as varchar), cast(null as varchar),
               l.fstrProductStyle, cast(null as numeric), l.fstr5, cast(null as numeric), cast(null as numeric),
               cast(null as numeric), l.fdblProductMoney, cast(null as varchar), l.sName, l.fstrProductID,
               l.fstrProductName, l.fdbl5, l.fdstr1
          from scgl_usage_lines(startDate, endDate, stype) l
         where trim(coalesce(stype, '')) in ('2', '3', '4')
         order by l.sName, l.fdatDate, l.LLD, l.fintOrder) x;
$$ language sql stable set jit = off;

-- The summary: the usage money (issued less returned) per ticket made in the range ("1") or per
-- machine, type or category of the range's lines, largest first.
create function SP_Scgl_Llanalysise_SumList(startDate date, endDate date, stype varchar)
returns table (sName varchar, Je numeric) as $$
    select left(s.n, 50)::varchar, sum(s.m)::numeric
      from (select t.GZD as n, t.fdblMoney as m from scgl_usage_by_ticket(startDate, endDate) t
             where trim(coalesce(stype, '')) = '1'
            union all
            select l.sName, l.fdblProductMoney from scgl_usage_lines(startDate, endDate, stype) l
             where trim(coalesce(stype, '')) in ('2', '3', '4')) s
     group by 1
     order by 2 desc, 1;
$$ language sql stable set jit = off;

-- A job ticket's theoretical cost (WorkBillMaster.fdbl1) shared over its product lines by their
-- money (equally when they have none), each share rounded to cents with the rounding rest on the
-- first line. The theoretical-cost report and the performance report read it.
create function cwgl_ticket_theory(gzd varchar)
returns table (fintOrder integer, fstrProductID varchar, fstrProductStyle varchar, fdblProductQuantity numeric,
               fdblMoney numeric) as $$
    with l as (
        select d.fintOrder, trim(coalesce(d.fstrProductID, '')) as pid, coalesce(trim(d.fstrProductStyle), '') as style,
               d.fdblProductQuantity, coalesce(w.fdbl1, 0) as cost,
               case when sum(abs(coalesce(d.FdblProductMoney, 0))) over () > 0
                    then abs(coalesce(d.FdblProductMoney, 0)) / sum(abs(coalesce(d.FdblProductMoney, 0))) over ()
                    else 1.0 / count(*) over () end as ratio,
               row_number() over (order by d.fintOrder) as rk
          from WorkBillMaster w join WorkbillProduct d on d.GZD = w.GZD
         where w.GZD = cwgl_ticket_theory.gzd),
    s as (select l.*, round(l.cost * l.ratio, 2) as m from l)
    select s.fintOrder, s.pid::varchar, s.style::varchar, s.fdblProductQuantity,
           s.m + case when s.rk = 1 then s.cost - sum(s.m) over () else 0 end
      from s;
$$ language sql stable;

-- The theoretical cost report again, its shares from cwgl_ticket_theory.
create or replace function SP_Cwgl_Rpt_Lrfx1(STARTDATE varchar, ENDDATE varchar, sCus varchar default '')
returns table (GZD varchar, fdatMakeDate timestamp, fstrCustomerName varchar, FstrProductName varchar,
               fstrProductStyle varchar, fdblProductQuantity numeric, fstrproductUnit varchar, fdblProductPrice numeric,
               fdblproductMoney numeric, fstrCustomerID varchar) as $$
    select w.GZD::varchar, w.fdatMakeDate::timestamp, coalesce(d.fstrCustomerName, w.fstrCustomerName)::varchar,
           d.fstrProductName::varchar, d.fstrProductStyle::varchar, d.fdblProductQuantity, d.fstrproductUnit::varchar,
           round(c.fdblMoney / nullif(d.fdblProductQuantity, 0), 4), c.fdblMoney, w.fstrCustomerid::varchar
      from WorkBillMaster w
      cross join cwgl_day_range(STARTDATE, ENDDATE) r
      cross join lateral cwgl_ticket_theory(w.GZD) c
      join WorkbillProduct d on d.GZD = w.GZD and d.fintOrder = c.fintOrder
     where w.fdatMakeDate >= r.s and w.fdatMakeDate < r.e
       and (coalesce(trim(sCus), '') = '' or position(trim(sCus) in coalesce(w.fstrCustomerName, '')) > 0)
     order by w.GZD, d.fintOrder;
$$ language sql stable set jit = off;

-- The cost price of a job ticket's process for a part: the cost money over the cost quantity of
-- the ticket's rows of that process and part (prepress and post-press by process name, every
-- printing row of the part for "印刷"); 0 when they have no cost quantity.
create function scgl_process_cost_price(gzd varchar, part varchar, process varchar) returns numeric as $$
    select coalesce(sum(r.money) / nullif(sum(r.qty), 0), 0)
      from (select d.fdblCostQty as qty, d.fdblCostMoney as money from WorkBillDMGx d
             where d.GZD = trim(gzd) and d.FstrGx = process and gzd_base_part(d.fstrBj) = trim(part)
            union all
            select p.fdblCostQty, p.fdblCostMoney from WorkBillPGx p
             where process = '印刷' and p.GZD = trim(gzd) and gzd_base_part(p.fstrBj) = trim(part)
            union all
            select g.fdblCostQty, g.fdblCostMoney from WorkbillGx g
             where g.GZD = trim(gzd) and g.fstrGx = process and gzd_base_part(g.fstrBj) = trim(part)) r;
$$ language sql stable;

-- Employee performance over [startDate, endDate + 1 day): per employee ("0", with department and
-- position), department ("1") or position ("2"). Production: the piece wages of the output rows
-- and the value created (reported quantity times the ticket process's cost price). Sales, by
-- salesman on the receivables basis (invoices or delivery notes): the audited bills' money and
-- what was received on them (the sales statistics' je1 and je2), and their theoretical cost (each
-- sold line from a job ticket at its ticket line's share of the theoretical cost per unit). Base
-- pay from the staff card; shared material and management costs and expenses are recorded
-- nowhere and read 0. fdbl7 = sales − theoretical cost; fdblContributionRate = created value +
-- fdbl7 − base pay − the three costs − piece wages.
create function SP_SCGL_Rpt_Performance(startDate date, endDate date, sType varchar)
returns table (fstrClerkName varchar, fstrDepName varchar, fstrZwName varchar, fdblBasePay numeric, fdbl5 numeric,
               fdbl4 numeric, fdbl3 numeric, fdblPieceRate numeric, fdblMerit numeric, fdbl1 numeric, fdbl2 numeric,
               fdbl6 numeric, fdbl7 numeric, fdblContributionRate numeric) as $$
    with staff as (
        select trim(c.fstrClerkName) as name, max(coalesce(trim(c.fstrDepart), '')) as dep,
               max(coalesce(trim(c.FstrZw), '')) as zw, sum(coalesce(c.Fdbljbgz, 0)) as pay
          from clerkinfo c where trim(coalesce(c.fstrClerkName, '')) <> ''
         group by 1),
    output as (
        select coalesce((select trim(c.fstrClerkName) from clerkinfo c
                          where c.fstrClerkID = w.fstrWorkerID and trim(coalesce(c.fstrClerkName, '')) <> ''),
                        trim(w.fstrWorkerName)) as name,
               w.FstrTeamID as gzd, trim(coalesce(w.Fstr1, '')) as part, w.Fstrgx as process,
               sum(coalesce(w.Fdblwage, 0)) as wage, sum(coalesce(w.Fdblqty, 0)) as qty
          from WorkerQty w
         where w.fdatWorkdate >= startDate and w.fdatWorkdate < endDate + 1
         group by 1, 2, 3, 4),
    made as (
        select o.name, sum(o.wage) as wage, sum(o.qty * scgl_process_cost_price(o.gzd, o.part, o.process)) as merit
          from output o group by 1),
    basis as (select case when cwgl_receipt_basis() = '销售发票' then 'FP' else 'SH' end as kind),
    sold as (
        select trim(b.fstrSalePerson) as name, sum(b.je1) as sales, sum(b.je2) as paid
          from basis, sale_xsfx_bills(basis.kind, startDate, endDate, '', '0') b
         group by 1),
    -- the sold lines that came from a job ticket: delivery lines of a ticket, and invoice lines
    -- pulled from them
    ticket_lines as (
        select trim(m.fstrSalePerson) as person, trim(d.FstrSrcId) as gzd, trim(d.fstrProductID) as pid,
               coalesce(trim(d.fstrProductStyle), '') as style, coalesce(d.fdblProductQuantity, 0) as qty
          from basis, OWarehouseMaster m join OWarehouseDetail d on d.CKD = m.CKD
         where basis.kind = 'SH' and coalesce(m.fbitIsCheck, 0) <> 0 and d.fstrSrcType = 'GZD'
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select trim(m.fstr2), trim(n.FstrSrcId), trim(n.fstrProductID), coalesce(trim(n.fstrProductStyle), ''),
               coalesce(i.fdblProductQuantity, 0)
          from basis, SaleBillMaster m
          join SaleBillDetail i on i.ssd = m.SSD
          join OWarehouseDetail n on n.CKD = i.fstrSrcId and cast(n.fintOrder as varchar) = trim(i.fstrSrcOrder)
         where basis.kind = 'FP' and coalesce(m.fbitIsCheck, 0) <> 0 and n.fstrSrcType = 'GZD'
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1),
    unit_cost as (
        select k.gzd, t.fstrProductID as pid, t.fstrProductStyle as style,
               sum(t.fdblMoney) / nullif(sum(coalesce(t.fdblProductQuantity, 0)), 0) as price
          from (select distinct gzd from ticket_lines) k, cwgl_ticket_theory(k.gzd) t
         group by 1, 2, 3),
    item_cost as (
        select u.gzd, u.pid, avg(u.price) as price from unit_cost u group by 1, 2),
    theory as (
        select l.person as name, sum(l.qty * coalesce(u.price, i.price, 0)) as cost
          from ticket_lines l
          left join unit_cost u on u.gzd = l.gzd and u.pid = l.pid and u.style = l.style
          left join item_cost i on i.gzd = l.gzd and i.pid = l.pid
         group by 1),
    person as (
        select n.name, coalesce(s.dep, '') as dep, coalesce(s.zw, '') as zw, coalesce(s.pay, 0) as pay,
               coalesce(m.wage, 0) as wage, coalesce(m.merit, 0) as merit, coalesce(t.cost, 0) as cost,
               coalesce(d.sales, 0) as sales, coalesce(d.paid, 0) as paid
          from (select name from staff union select name from made union select name from sold
                union select name from theory) n
          left join staff s on s.name = n.name
          left join made m on m.name = n.name
          left join sold d on d.name = n.name
          left join theory t on t.name = n.name
         where coalesce(n.name, '') <> ''),
    grouped as (
        select case when trim(sType) in ('1', '2') then '' else p.name end as name,
               case when trim(sType) = '2' then '' else p.dep end as dep,
               case when trim(sType) = '1' then '' else p.zw end as zw,
               sum(p.pay) as pay, sum(p.wage) as wage, sum(p.merit) as merit, sum(p.cost) as cost,
               sum(p.sales) as sales, sum(p.paid) as paid
          from person p
         group by 1, 2, 3)
    select g.name::varchar, g.dep::varchar, g.zw::varchar,
           round(g.pay, 2), 0::numeric, 0::numeric, 0::numeric, round(g.wage, 2), round(g.merit, 2), round(g.cost, 2),
           round(g.sales, 2), round(g.paid, 2), round(g.sales - g.cost, 2),
           round(g.merit + (g.sales - g.cost) - g.pay - g.wage, 2)
      from grouped g
     order by 2, 3, 1;
$$ language sql stable set jit = off;
