-- Each job ticket's cost figures stored (Cwgl_TicketFigures, README.md, Ticket profit, Stored
-- figures) and kept exact by the transactions that touch them: every change of a source of
-- cwgl_ticket_costs (delivery lines and notes, return lines and returns, requisition lines and
-- their ledger movements, outsourcing receipt lines and receipts, payments, parts, tickets) marks
-- the tickets it names as stale for its transaction, and when the transaction commits their figures
-- are worked again in one call of cwgl_ticket_costs. So an audit, an un-audit, a save or a delete,
-- through the audit functions or any other statement, leaves the stored figures equal to the
-- computed ones, and the profit functions read them instead of the sources.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The figures of every existing ticket.
insert into Cwgl_TicketFigures (GZD, money, cl, fw, staff, a2, a3)
select c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3
  from cwgl_ticket_costs(array(select w.GZD from WorkBillMaster w)) c;

-- Marks the numbers as touched by this transaction: only those that are job tickets (a material
-- code of a purchase receipt line, say, names no ticket), or every one (any_number: a ticket
-- deleted, whose row goes).
create function cwgl_ticket_figures_mark(gzds varchar[], any_number boolean default false) returns void as $$
    insert into Cwgl_TicketFiguresStale (fintTx, GZD)
    select pg_current_xact_id()::text::bigint, g.g
      from unnest(gzds) g(g)
     where g.g is not null and (any_number or exists (select 1 from WorkBillMaster w where w.GZD = g.g))
    on conflict do nothing;
$$ language sql;

-- At commit: the touched tickets' figures worked again. Each ticket is locked first (by one of
-- 1024 buckets of its number, so a commit of many tickets holds a bounded number of locks; all in
-- one order, so two commits never wait on each other crosswise), and the figures are read after the
-- lock, so a transaction that committed a change of the same ticket meanwhile is seen: the last
-- commit writes the figures of every committed change. The first of the transaction's deferred
-- calls does the work; the others find nothing left.
create function cwgl_ticket_figures_flush() returns trigger as $$
declare
    gzds varchar[];
begin
    with d as (
        delete from Cwgl_TicketFiguresStale s where s.fintTx = pg_current_xact_id()::text::bigint returning s.GZD)
    select array_agg(d.GZD) into gzds from d;
    if gzds is null then
        return null;
    end if;
    perform pg_advisory_xact_lock(hashtext('Cwgl_TicketFigures'), x.h)
       from (select distinct abs(hashtext(g) % 1024) as h from unnest(gzds) g order by 1) x;
    delete from Cwgl_TicketFigures f where f.GZD = any(gzds);
    insert into Cwgl_TicketFigures (GZD, money, cl, fw, staff, a2, a3)
    select c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3
      from cwgl_ticket_costs(array(select w.GZD from WorkBillMaster w where w.GZD = any(gzds))) c;
    return null;
end
$$ language plpgsql;

create constraint trigger Cwgl_TicketFiguresStale_Flush after insert on Cwgl_TicketFiguresStale
    deferrable initially deferred for each row execute function cwgl_ticket_figures_flush();

-- After a statement on a source: the numbers its rows name, by the query of the trigger's first
-- argument over the rows before (old_rows) and after (new_rows) it (%1$s the one side, %2$s the
-- other), marked as touched; a second argument marks every number, ticket or not.
create function cwgl_ticket_figures_touched() returns trigger as $$
declare
    side varchar;
    gzds varchar[];
begin
    foreach side in array case TG_OP when 'INSERT' then array['new_rows'] when 'DELETE' then array['old_rows']
                                     else array['old_rows', 'new_rows'] end loop
        execute format('select array(select distinct x.k::varchar from (' || TG_ARGV[0] || ') x(k))',
                       side, case side when 'old_rows' then 'new_rows' else 'old_rows' end)
           into gzds;
        perform cwgl_ticket_figures_mark(gzds, TG_NARGS > 1);
    end loop;
    return null;
end
$$ language plpgsql;

-- The sources and the tickets their rows name. A bill's header counts only while it is or was
-- audited (only audited bills count in the figures); its lines name the tickets. A ticket's audit
-- changes none of its figures (whether it is finished in a range is read with the report).
do $$
declare
    t record;
begin
    for t in select * from (values
        ('OWarehouseDetail', 'select r.FstrSrcId from %1$s r'),
        ('OWarehouseMaster', 'select d.FstrSrcId from OWarehouseDetail d '
                             'where d.CKD in (select r.CKD from %1$s r where coalesce(r.fbitIsCheck, 0) <> 0)'),
        ('ReOWarehouseDetail', 'select d.FstrSrcId from %1$s r join OWarehouseDetail d '
                               'on d.CKD = r.fstrSrcId and d.fintOrder = r.fstrSrcIdOrder'),
        ('ReOWarehouseMaster', 'select d.FstrSrcId from ReOWarehouseDetail rd join OWarehouseDetail d '
                               'on d.CKD = rd.fstrSrcId and d.fintOrder = rd.fstrSrcIdOrder '
                               'where rd.ROW in (select r.ROW from %1$s r where coalesce(r.fbitIsCheck, 0) <> 0)'),
        ('DrawMatDetail', 'select r.fstr1 from %1$s r'),
        ('Kcgl_CalcKc', 'select d.fstr1 from %1$s r join DrawMatDetail d '
                        'on r.fstrBillType = ''LLD'' and d.LLD = r.fstrBillNo and d.fintOrder = r.fintOrder'),
        ('IWarehouseDetail', 'select r.fstrProductID from %1$s r'),
        ('IWarehouseMaster', 'select d.fstrProductID from IWarehouseDetail d '
                             'where d.RKD in (select r.RKD from %1$s r where coalesce(r.fbitIsCheck, 0) <> 0)'),
        ('StockSettleMaster', 'select r.fstrFKD from %1$s r'),
        ('WorkBillControlGx', 'select r.GZD from %1$s r')) as v(tab, keys)
    loop
        execute format('create trigger %s after insert on %s referencing new table as new_rows '
                       'for each statement execute function cwgl_ticket_figures_touched(%L)',
                       t.tab || '_TicketFiguresIns', t.tab, t.keys);
        execute format('create trigger %s after update on %s referencing old table as old_rows new table as new_rows '
                       'for each statement execute function cwgl_ticket_figures_touched(%L)',
                       t.tab || '_TicketFiguresUpd', t.tab, t.keys);
        execute format('create trigger %s after delete on %s referencing old table as old_rows '
                       'for each statement execute function cwgl_ticket_figures_touched(%L)',
                       t.tab || '_TicketFiguresDel', t.tab, t.keys);
    end loop;
end
$$;

-- A ticket made or deleted, or renumbered (the numbers only one side has): its own number.
create trigger WorkBillMaster_TicketFiguresIns after insert on WorkBillMaster referencing new table as new_rows
    for each statement execute function cwgl_ticket_figures_touched('select r.GZD from %1$s r', 'any');
create trigger WorkBillMaster_TicketFiguresUpd after update on WorkBillMaster
    referencing old table as old_rows new table as new_rows
    for each statement execute function cwgl_ticket_figures_touched('select r.GZD from %1$s r except select o.GZD from %2$s o', 'any');
create trigger WorkBillMaster_TicketFiguresDel after delete on WorkBillMaster referencing old table as old_rows
    for each statement execute function cwgl_ticket_figures_touched('select r.GZD from %1$s r', 'any');

-- The ticket figures of several ranges at once, as 0091 defines them, the costs of the tickets read
-- from their stored figures.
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
    t as materialized (
        select p.period, f.* from p cross join lateral cwgl_finished_tickets(p.sd, p.ed) f),
    costs as materialized (
        select f.GZD, f.money, f.cl, f.fw, f.staff, f.a2, f.a3
          from Cwgl_TicketFigures f where f.GZD = any(array(select distinct t.GZD from t))),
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

