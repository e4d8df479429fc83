-- Each job ticket's stored figures carry what the profit reports select and group it by: the day
-- it was finished and its customer (README.md, Ticket profit, Stored figures). A range's tickets
-- are one index range over Cwgl_TicketFigures instead of the audited tickets of the range looked
-- up in WorkBillMaster and their figures looked up again by number. They are kept by the same
-- commit-time work as the figures: a ticket audited or un-audited, its check date or customer
-- changed marks it, and its row is worked again with the rest.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The rows there are.
update Cwgl_TicketFigures f
   set fdatFinished = case when coalesce(w.fbitIsCheck, 0) <> 0 then w.fdatCheckDate end,
       fstrCustomerid = w.fstrCustomerid, fstrCustomerName = w.fstrCustomerName
  from WorkBillMaster w
 where w.GZD = f.GZD;

-- At commit: the touched tickets' figures with their finished day and customer as the ticket holds
-- them after the lock (0100's work otherwise unchanged), then the touched dates' fee bills.
create or replace function cwgl_ticket_figures_work() returns void as $$
declare
    gzds varchar[];
begin
    with d as (
        delete from Cwgl_TicketFiguresStale s where s.fintTx = pg_current_xact_id()::text::bigint returning s.GZD)
    select array_agg(d.GZD) filter (where d.GZD <> '') into gzds from d;
    if gzds is not null then
        perform pg_advisory_xact_lock(hashtext('Cwgl_TicketFigures'), x.h)
           from (select distinct abs(hashtext(g) % 1024) as h from unnest(gzds) g order by 1) x;
        delete from Cwgl_TicketFigures f where f.GZD = any(gzds);
        insert into Cwgl_TicketFigures (GZD, money, cl, fw, staff, a2, a3, fdatFinished, fstrCustomerid, fstrCustomerName)
        select c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3,
               case when coalesce(w.fbitIsCheck, 0) <> 0 then w.fdatCheckDate end, w.fstrCustomerid, w.fstrCustomerName
          from WorkBillMaster w
          join cwgl_ticket_costs_worked(array(select w.GZD from WorkBillMaster w where w.GZD = any(gzds))) c on c.GZD = w.GZD
         where w.GZD = any(gzds);
    end if;
    perform cwgl_common_fees_work();
end
$$ language plpgsql;

-- A ticket changed: the numbers made, deleted or renumbered as before, and now also a ticket
-- audited or un-audited, or whose check date or customer changed (the rows of one side whose
-- number, finished day and customer the other side has not).
drop trigger WorkBillMaster_TicketFiguresUpd on WorkBillMaster;
create trigger WorkBillMaster_TicketFiguresUpd after update on WorkBillMaster
    referencing old table as old_rows new table as new_rows
    for each statement execute function cwgl_ticket_figures_touched(
        'select x.g from (select r.GZD, case when coalesce(r.fbitIsCheck, 0) <> 0 then r.fdatCheckDate end, '
        'r.fstrCustomerid, r.fstrCustomerName from %1$s r '
        'except select o.GZD, case when coalesce(o.fbitIsCheck, 0) <> 0 then o.fdatCheckDate end, '
        'o.fstrCustomerid, o.fstrCustomerName from %2$s o) x(g, d, c, n)', 'any');

-- Today's money figures (0085's, the same figures): each open-item set summed in one pass for its
-- open and its due total, so only the amount and the settlement date of each item are worked
-- (the two sets were materialized whole, every column of every open item, and read twice).
create or replace function SP_Cwgl_Rpt_Cwfx_CwTjList()
returns table (sName varchar, sMoney numeric) as $$
    with ar as (
        select sum(a.fdblwq) as open, sum(a.fdblwq) filter (where a.fdatjsDate < current_date + 1) as due
          from cwgl_ar_open_items(cwgl_receipt_basis(), '', current_date) a),
    ap as (
        select sum(o.fdblwq) as open, sum(o.fdblwq) filter (where o.fdatjsDate < current_date + 1) as due
          from cwgl_yfk_open_items(cwgl_payment_basis()) o
         where o.fdatMakeDate < current_date + 1),
    k as (
        select 1 as pos, '应收帐款' as name, (select ar.open from ar) as money
        union all
        select 2, '到期应收', (select ar.due from ar)
        union all
        select 3, '应付帐款', (select ap.open from ap)
        union all
        select 4, '到期应付', (select ap.due from ap)
        union all
        select 5, '存货核算', (select sum(s.qmje) from SP_Final_Rpt_MatStorListCheck('', '', '', current_date::timestamp) s))
    select k.name::varchar, round(coalesce(k.money, 0), 2) from k order by k.pos;
$$ language sql stable set jit = off;

-- The audited tickets of a range with their stored figures (README.md, Ticket profit): the rows of
-- cwgl_finished_tickets joined to cwgl_ticket_costs, read from one index of the stored figures.
create function cwgl_finished_figures(startdate varchar, enddate varchar)
returns table (GZD varchar, fstrCustomerid varchar, fstrCustomerName varchar, fdatCheckDate timestamp, money numeric,
               cl numeric, fw numeric, staff numeric, a2 numeric, a3 numeric) as $$
    select f.GZD::varchar, f.fstrCustomerid::varchar, f.fstrCustomerName::varchar, f.fdatFinished::timestamp,
           f.money, f.cl, f.fw, f.staff, f.a2, f.a3
      from Cwgl_TicketFigures f, cwgl_day_range(startdate, enddate) r
     where f.fdatFinished >= r.s and f.fdatFinished < r.e;
$$ language sql stable set jit = off;

-- The ticket figures of several ranges (0100's, the same rows): each range's tickets and their
-- figures from the stored rows at once. The shares are worked by grouping instead of window
-- passes, which sorted a year's tickets twice (by range, then by weight and number): a range's
-- weight total, its largest weight, and the lowest number with that weight (the ticket that takes
-- the rounding rest) are each one hashed pass.
create or replace function cwgl_ticket_profit_ranges(startdates varchar[], enddates varchar[])
returns table (period integer, GZD varchar, FSTRCID varchar, FSTRCNAME varchar, fstr1 varchar, FSTRYWY varchar,
               FSTRSX varchar, fdatDat timestamp, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric,
               FDBLSTAFF numeric, FDBLFEE numeric, FDBLQT numeric, fdbltz numeric, FDBLLR numeric, fdbl1 numeric,
               fdbl2 numeric, fdbl3 numeric) as $$
    with opt as (
        select coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm27'), '按工单金额') as share_mode,
               coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm17'), '商务印刷') as business,
               coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm18'), '') = '-1' as with_tz),
    p as (select u.k::integer as period, u.sd, u.ed from unnest(startdates, enddates) with ordinality as u(sd, ed, k)),
    -- Each ticket with its weight (negative counts 0).
    raw as materialized (
        select p.period, f.*,
               greatest(case when o.share_mode = '按印张面积'
                             then coalesce(f.a2, 0) + case when o.business = '包装印刷' then coalesce(f.a3, 0) else 0 end
                             else round(coalesce(f.money, 0), 2) end, 0) as w0
          from p cross join opt o cross join lateral cwgl_finished_figures(p.sd, p.ed) f),
    tot as materialized (
        select r.period, sum(r.w0) as sw, count(*) as n from raw r group by r.period),
    fee as materialized (
        select p.period, coalesce(sum(f.FDBLMONEY), 0) as total
          from p left join lateral cwgl_common_fees(p.sd, p.ed) f on true
         where p.period in (select t.period from tot t)
         group by p.period),
    -- Every weight 1 when a range's weights are all 0; each share rounded to cents.
    share as materialized (
        select r.*, fee.total, case when t.sw > 0 then r.w0 else 1 end as w,
               round(fee.total * case when t.sw > 0 then r.w0 else 1 end / case when t.sw > 0 then t.sw else t.n end, 2) as s
          from raw r join tot t on t.period = r.period join fee on fee.period = r.period),
    per as materialized (
        select s.period, sum(s.s) as ss, max(s.w) as mw from share s group by s.period),
    top as (
        select s.period, min(s.GZD) as GZD from share s join per on per.period = s.period and s.w = per.mw group by s.period),
    tz as (
        select a.GZD, sum(a.Tz) as v
          from cwgl_ticket_alterations_all(cwgl_receipt_basis()) a
         group by a.GZD),
    figures as (
        select r.period, r.GZD, r.fstrCustomerid, r.fstrCustomerName, r.fdatCheckDate,
               round(coalesce(r.money, 0), 2) as money, round(coalesce(r.cl, 0), 2) as cl, round(coalesce(r.fw, 0), 2) as fw,
               round(coalesce(r.staff, 0), 2) as staff,
               r.s + case when r.GZD = tp.GZD then r.total - per.ss else 0 end as fee, coalesce(z.v, 0) as tz,
               coalesce(r.a2, 0) as a2, coalesce(r.a3, 0) as a3
          from share r
          join per on per.period = r.period
          join top tp on tp.period = r.period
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

-- Ticket profit by month for the dashboard (0091's, the same sums): Σ FDBLLR of each month's
-- tickets. A month's shares of its common fees add up to its fees exactly (the rounding rest goes
-- to one ticket), so the month's Σ FDBLLR is Σ of its tickets' rounded sales less material,
-- outsourcing and staff payments, less the month's fees when it has a ticket, plus Σ of their
-- alterations under YbszCbm18 "-1": the tickets' stored rows summed, without sharing the fees
-- ticket by ticket.
create or replace function cwgl_enterprise_profit(kjqj varchar, back integer)
returns table (ID varchar, v numeric) as $$
    with m as materialized (
        select y.ID, to_char(y.lo, 'YYYY-MM-DD') as sd, to_char(y.hi - interval '1 day', 'YYYY-MM-DD') as ed
          from cwgl_year_months(kjqj, back) y),
    t as materialized (
        select m.ID, f.GZD, round(coalesce(f.money, 0), 2) - round(coalesce(f.cl, 0), 2) - round(coalesce(f.fw, 0), 2)
                            - round(coalesce(f.staff, 0), 2) as c
          from m cross join lateral cwgl_finished_figures(m.sd, m.ed) f),
    tz as (
        select a.GZD, sum(a.Tz) as v
          from cwgl_ticket_alterations_all(cwgl_receipt_basis()) a
         where coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm18'), '') = '-1'
         group by a.GZD),
    costs as (
        select t.ID, sum(t.c + coalesce(z.v, 0)) as c from t left join tz z on z.GZD = t.GZD group by t.ID),
    fee as (
        select m.ID, coalesce(sum(f.FDBLMONEY), 0) as total
          from m left join lateral cwgl_common_fees(m.sd, m.ed) f on true
         where m.ID in (select c.ID from costs c)
         group by m.ID)
    select m.ID, coalesce(c.c - fee.total, 0)
      from m
      left join costs c on c.ID = m.ID
      left join fee on fee.ID = m.ID
     order by m.ID;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off;
