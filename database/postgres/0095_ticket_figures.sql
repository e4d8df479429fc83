-- Each job ticket's cost figures stored (Cwgl_TicketFigures, README.md, Ticket profit, Stored
-- figures) and kept exact by the transactions that touch them: every change of a source of
-- cwgl_ticket_costs_worked (delivery lines and notes, return lines and returns, requisition lines and
-- their ledger movements, outsourcing receipt lines and receipts, payments, parts, tickets) marks
-- the tickets it names as stale for its transaction, and when the transaction commits their figures
-- are worked again in one call of cwgl_ticket_costs_worked. So an audit, an un-audit, a save or a delete,
-- through the audit functions or any other statement, leaves the stored figures equal to the
-- computed ones, and the profit functions read them (through cwgl_ticket_costs) instead of the
-- sources.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The costs worked from the sources keep 0091's definition under the name cwgl_ticket_costs_worked;
-- cwgl_ticket_costs (below), which the profit functions call, reads the stored figures.
alter function cwgl_ticket_costs(varchar[]) rename to cwgl_ticket_costs_worked;

-- The figures of every existing ticket.
insert into Cwgl_TicketFigures (GZD, money, cl, fw, staff, a2, a3)
select c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3
  from cwgl_ticket_costs_worked(array(select w.GZD from WorkBillMaster w)) c;

-- The cost figures of a set of job tickets as stored: one row per distinct number, null figures
-- for a number without a stored row (a ticket without sources has a row of nulls).
create function cwgl_ticket_costs(gzds varchar[])
returns table (GZD varchar, money numeric, cl numeric, fw numeric, staff numeric, a2 numeric, a3 numeric) as $$
    select t.g::varchar, f.money, f.cl, f.fw, f.staff, f.a2, f.a3
      from (select distinct u.g from unnest(gzds) u(g)) t
      left join (select x.* from Cwgl_TicketFigures x where x.GZD = any(gzds)) f on f.GZD = t.g;
$$ language sql stable set jit = off set enable_nestloop = off set enable_sort = off;

-- Marks the numbers as touched by this transaction: only those that are job tickets (a material
-- code of a purchase receipt line, say, names no ticket), or every one (any_number: a ticket
-- deleted, whose row goes). With the first ticket it marks, the transaction's marker row (GZD '',
-- no ticket number) is written, which fires the work at commit once, however many tickets it touched.
create function cwgl_ticket_figures_mark(gzds varchar[], any_number boolean default false) returns void as $$
    with marked as (
        insert into Cwgl_TicketFiguresStale (fintTx, GZD)
        select pg_current_xact_id()::text::bigint, g.g
          from unnest(gzds) g(g)
         where g.g <> '' and (any_number or exists (select 1 from WorkBillMaster w where w.GZD = g.g))
        on conflict do nothing
        returning 1)
    insert into Cwgl_TicketFiguresStale (fintTx, GZD)
    select pg_current_xact_id()::text::bigint, '' where exists (select 1 from marked)
    on conflict do nothing;
$$ language sql;

-- At commit: the touched tickets' figures worked again. Each ticket is locked first (by one of
-- 1024 buckets of its number, so a commit of many tickets holds a bounded number of locks; all in
-- one order, so two commits never wait on each other crosswise), and the figures are read after the
-- lock, so a transaction that committed a change of the same ticket meanwhile is seen: the last
-- commit writes the figures of every committed change. A change made at commit after this ran (by
-- another deferred trigger) marks again and runs it again.
create function cwgl_ticket_figures_flush() returns trigger as $$
declare
    gzds varchar[];
begin
    with d as (
        delete from Cwgl_TicketFiguresStale s where s.fintTx = pg_current_xact_id()::text::bigint returning s.GZD)
    select array_agg(d.GZD) filter (where d.GZD <> '') into gzds from d;
    if gzds is null then
        return null;
    end if;
    perform pg_advisory_xact_lock(hashtext('Cwgl_TicketFigures'), x.h)
       from (select distinct abs(hashtext(g) % 1024) as h from unnest(gzds) g order by 1) x;
    delete from Cwgl_TicketFigures f where f.GZD = any(gzds);
    insert into Cwgl_TicketFigures (GZD, money, cl, fw, staff, a2, a3)
    select c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3
      from cwgl_ticket_costs_worked(array(select w.GZD from WorkBillMaster w where w.GZD = any(gzds))) c;
    return null;
end
$$ language plpgsql;

create constraint trigger Cwgl_TicketFiguresStale_Flush after insert on Cwgl_TicketFiguresStale
    deferrable initially deferred for each row when (new.GZD = '') execute function cwgl_ticket_figures_flush();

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
