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
drop function if exists cwgl_ticket_costs(varchar[]);
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function cwgl_ticket_costs_worked(gzds varchar[])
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
-- (end of what the statement after needs)
-- The figures of every existing ticket.
insert into Cwgl_TicketFigures (GZD, money, cl, fw, staff, a2, a3)
select c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3
  from cwgl_ticket_costs_worked(array(select w.GZD from WorkBillMaster w)) c;
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function cwgl_ticket_figures_mark(gzds varchar[], any_number boolean default false) returns void as $$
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
create or replace function cwgl_ticket_figures_touched() returns trigger as $$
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
-- (end of what the statement after needs)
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
