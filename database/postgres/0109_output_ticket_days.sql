-- The stored output figures kept per work day and job ticket (README.md, Stored analysis
-- figures): a change of output rows marks the days and tickets of its rows, a change of a
-- ticket's cost rows the days of that ticket's output, and at commit only those tickets' rows of
-- those days are worked again (Scgl_OutputTicketDay), then the day figures (Scgl_OutputDay) and
-- month figures (Scgl_OutputMonth) of the workers whose rows changed are summed again from them.
-- The performance report reads the months its range holds whole and the days at its edges.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- ---- the figures worked from the sources ----

-- Per day of `days` (midnights) and ticket: with `gzds` null every ticket of the days, else the
-- pairs (days[i], gzds[i]), a ticket as its trimmed number ('' the rows without one). Per day,
-- ticket, worker card and trimmed worker name: Σ piece wage and Σ quantity × the cost price of
-- the row's ticket, part and process (as the performance report priced its output rows since
-- 0096).
create function scgl_output_ticket_days_worked(days timestamp[], gzds varchar[])
returns table (fdatDay timestamp, GZD varchar, fstrWorkerID varchar, fstrWorkerName varchar, fdblWage numeric,
               fdblMerit numeric) as $$
    with rows as materialized (
        select w.fdatWorkdate, w.fstrWorkerID, w.fstrWorkerName, w.FstrTeamID, w.Fstr1, w.Fstrgx, w.Fdblwage, w.Fdblqty
          from (select distinct d.d from unnest(days) d(d)) x
          join WorkerQty w on w.fdatWorkdate >= x.d and w.fdatWorkdate < x.d + interval '1 day'
         where gzds is null
        union all
        select w.fdatWorkdate, w.fstrWorkerID, w.fstrWorkerName, w.FstrTeamID, w.Fstr1, w.Fstrgx, w.Fdblwage, w.Fdblqty
          from (select distinct k.d, k.g from unnest(days, gzds) k(d, g) where k.g is not null) x
          join WorkerQty w on coalesce(trim(w.FstrTeamID), '') = x.g
                          and w.fdatWorkdate >= x.d and w.fdatWorkdate < x.d + interval '1 day'
         where gzds is not null),
    worked as materialized (
        select date_trunc('day', r.fdatWorkdate) as day, r.fstrWorkerID as id, trim(r.fstrWorkerName) as name,
               trim(r.FstrTeamID) as gzd, trim(coalesce(r.Fstr1, '')) as part, r.Fstrgx as process,
               coalesce(r.Fdblwage, 0) as wage, coalesce(r.Fdblqty, 0) as qty
          from rows r),
    cost_price as (
        select p.* from (select array_agg(t.gzd order by t.gzd) as gzds from (select distinct w.gzd from worked w) t) k,
                        scgl_process_cost_prices(k.gzds) p)
    select w.day::timestamp, coalesce(w.gzd, '')::varchar, w.id::varchar, w.name::varchar, sum(w.wage),
           sum(w.qty * coalesce(p.fdblPrice, 0))
      from worked w
      left join cost_price p on p.GZD = w.gzd and p.fstrPart = w.part and p.fstrProcess = w.process
     group by 1, 2, 3, 4;
$$ language sql stable;

-- Per day of the given days, worker card and trimmed worker name: the Σ of the day's tickets.
create or replace function scgl_output_days_worked(days timestamp[])
returns table (fdatDay timestamp, fstrWorkerID varchar, fstrWorkerName varchar, fdblWage numeric, fdblMerit numeric) as $$
    select t.fdatDay, t.fstrWorkerID, t.fstrWorkerName, sum(t.fdblWage), sum(t.fdblMerit)
      from scgl_output_ticket_days_worked(days, null) t
     group by 1, 2, 3;
$$ language sql stable;

-- ---- the stored figures of everything there is ----

insert into Scgl_OutputTicketDay (fdatDay, GZD, fintNo, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit)
select o.fdatDay, o.GZD, row_number() over (partition by o.fdatDay, o.GZD order by o.fstrWorkerID, o.fstrWorkerName),
       o.fstrWorkerID, o.fstrWorkerName, o.fdblWage, o.fdblMerit
  from scgl_output_ticket_days_worked(array(select distinct date_trunc('day', w.fdatWorkdate) from WorkerQty w
                                             where w.fdatWorkdate is not null), null) o;

insert into Scgl_OutputMonth (fdatMonth, fintNo, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit)
select m.month, row_number() over (partition by m.month order by m.id, m.name), m.id, m.name, m.wage, m.merit
  from (select date_trunc('month', o.fdatDay) as month, o.fstrWorkerID as id, o.fstrWorkerName as name,
               sum(o.fdblWage) as wage, sum(o.fdblMerit) as merit
          from Scgl_OutputDay o
         group by 1, 2, 3) m;

-- ---- keeping them ----

-- The output rows of a ticket by its trimmed number ('' none) and day: the rows a key works again,
-- and the days a change of the ticket's cost rows reprices.
drop index if exists WorkerQty_TicketDays;
create index WorkerQty_TicketDay on WorkerQty ((coalesce(trim(FstrTeamID), '')), fdatWorkdate);

-- The work day (midnight) of a day-and-ticket key 'YYYY-MM-DD|ticket', and its ticket.
create function scgl_output_key_day(k varchar) returns timestamp as $$
    select substr(k, 1, 10)::timestamp;
$$ language sql immutable;

create function scgl_output_key_gzd(k varchar) returns varchar as $$
    select substr(k, 12)::varchar;
$$ language sql immutable;

-- The tickets' rows of the given day-and-ticket keys worked again, then the day figures and the
-- month figures of every worker whose rows were there before or are now summed again from the
-- rows below them (a worker left without rows keeps no row).
create function scgl_output_keys_work(keys varchar[]) returns void as $$
declare
    days timestamp[];
    gzds varchar[];
    gd timestamp[];
    gi varchar[];
    gn varchar[];
    nd timestamp[];
    ni varchar[];
    nn varchar[];
begin
    select array_agg(scgl_output_key_day(k.k)), array_agg(scgl_output_key_gzd(k.k))
      into days, gzds
      from (select distinct k from unnest(keys) k) k;
    with gone as (
        delete from Scgl_OutputTicketDay o
         using unnest(days, gzds) k(d, g)
         where o.fdatDay = k.d and o.GZD = k.g
        returning o.fdatDay, o.fstrWorkerID, o.fstrWorkerName)
    select array_agg(g.fdatDay), array_agg(g.fstrWorkerID), array_agg(g.fstrWorkerName) into gd, gi, gn from gone g;
    with made as (
        insert into Scgl_OutputTicketDay (fdatDay, GZD, fintNo, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit)
        select o.fdatDay, o.GZD, row_number() over (partition by o.fdatDay, o.GZD order by o.fstrWorkerID, o.fstrWorkerName),
               o.fstrWorkerID, o.fstrWorkerName, o.fdblWage, o.fdblMerit
          from scgl_output_ticket_days_worked(days, gzds) o
        returning fdatDay, fstrWorkerID, fstrWorkerName)
    select array_agg(m.fdatDay), array_agg(m.fstrWorkerID), array_agg(m.fstrWorkerName) into nd, ni, nn from made m;
    gd := coalesce(gd, '{}') || coalesce(nd, '{}');
    gi := coalesce(gi, '{}') || coalesce(ni, '{}');
    gn := coalesce(gn, '{}') || coalesce(nn, '{}');
    if cardinality(gd) = 0 then
        return;
    end if;
    -- the workers' days
    delete from Scgl_OutputDay o
     using (select distinct u.d, u.i, u.n from unnest(gd, gi, gn) u(d, i, n)) g
     where o.fdatDay = g.d and o.fstrWorkerID is not distinct from g.i and o.fstrWorkerName is not distinct from g.n;
    insert into Scgl_OutputDay (fdatDay, fintNo, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit)
    select s.d, coalesce((select max(o.fintNo) from Scgl_OutputDay o where o.fdatDay = s.d), 0)
                + row_number() over (partition by s.d order by s.i, s.n), s.i, s.n, s.wage, s.merit
      from (select g.d, g.i, g.n, sum(t.fdblWage) as wage, sum(t.fdblMerit) as merit
              from (select distinct u.d, u.i, u.n from unnest(gd, gi, gn) u(d, i, n)) g
              join Scgl_OutputTicketDay t on t.fdatDay = g.d and coalesce(t.fstrWorkerID, '') = coalesce(g.i, '')
                                         and coalesce(t.fstrWorkerName, '') = coalesce(g.n, '')
                                         and t.fstrWorkerID is not distinct from g.i and t.fstrWorkerName is not distinct from g.n
             group by 1, 2, 3) s;
    -- the workers' months
    delete from Scgl_OutputMonth o
     using (select distinct date_trunc('month', u.d) as m, u.i, u.n from unnest(gd, gi, gn) u(d, i, n)) g
     where o.fdatMonth = g.m and o.fstrWorkerID is not distinct from g.i and o.fstrWorkerName is not distinct from g.n;
    insert into Scgl_OutputMonth (fdatMonth, fintNo, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit)
    select s.m, coalesce((select max(o.fintNo) from Scgl_OutputMonth o where o.fdatMonth = s.m), 0)
                + row_number() over (partition by s.m order by s.i, s.n), s.i, s.n, s.wage, s.merit
      from (select g.m, g.i, g.n, sum(o.fdblWage) as wage, sum(o.fdblMerit) as merit
              from (select distinct date_trunc('month', u.d) as m, u.i, u.n from unnest(gd, gi, gn) u(d, i, n)) g
              join Scgl_OutputDay o on coalesce(o.fstrWorkerID, '') = coalesce(g.i, '')
                                   and coalesce(o.fstrWorkerName, '') = coalesce(g.n, '')
                                   and o.fdatDay >= g.m and o.fdatDay < g.m + interval '1 month'
                                   and o.fstrWorkerID is not distinct from g.i and o.fstrWorkerName is not distinct from g.n
             group by 1, 2, 3) s;
end
$$ language plpgsql;

-- At commit: the touched day-and-ticket keys, tickets and notes worked again (see 0102). A key's
-- lock is its month's, so two commits touching one month take turns and each sums the day and
-- month figures of its workers from rows the other has committed.
create or replace function scgl_stored_figures_work() returns void as $$
declare
    dts varchar[];
    gzds varchar[];
    ckds varchar[];
begin
    with d as (
        delete from Scgl_StoredFiguresStale s where s.fintTx = pg_current_xact_id()::text::bigint
        returning s.fstrKind, s.fstrKey)
    select array_agg(d.fstrKey) filter (where d.fstrKind = 'dt'),
           array_agg(d.fstrKey) filter (where d.fstrKind = 'gzd'),
           array_agg(d.fstrKey) filter (where d.fstrKind = 'ckd')
      into dts, gzds, ckds
      from d;
    perform pg_advisory_xact_lock(hashtext('Scgl_StoredFigures'), x.h)
       from (select distinct abs(hashtext(k.k) % 1024) as h
               from (select 'month' || substr(u, 1, 7) from unnest(dts) u
                     union all select 'gzd' || u from unnest(gzds) u
                     union all select 'ckd' || u from unnest(ckds) u) k(k)
              order by 1) x;
    if dts is not null then
        perform scgl_output_keys_work(dts);
    end if;
    if gzds is not null then
        delete from Scgl_TicketTheoryCost t where t.GZD = any(gzds);
        insert into Scgl_TicketTheoryCost (GZD, fstrProductID, fstrProductStyle, fdblPrice, fdblItemPrice)
        select t.GZD, t.fstrProductID, t.fstrProductStyle, t.fdblPrice, t.fdblItemPrice
          from scgl_ticket_theory_costs_worked(gzds) t;
    end if;
    if ckds is not null then
        delete from Sale_NotePaidFigures p where p.CKD = any(ckds);
        insert into Sale_NotePaidFigures (CKD, fdblReceipts, fdblInvoices)
        select p.CKD, p.fdblReceipts, p.fdblInvoices from sale_note_paid_figures_worked(ckds) p;
    end if;
end
$$ language plpgsql;

-- The output rows mark their days and tickets; a ticket's cost rows the days and ticket of its
-- output rows.
do $$
declare
    t record;
    op varchar;
begin
    for t in select * from (values
        ('WorkerQty', 'select to_char(r.fdatWorkdate, ''YYYY-MM-DD'') || ''|'' || coalesce(trim(r.FstrTeamID), '''') '
                      'from %1$s r'),
        ('WorkBillPGx', 'select to_char(w.fdatWorkdate, ''YYYY-MM-DD'') || ''|'' || r.GZD from (select distinct r.GZD from %1$s r) r '
                        'join WorkerQty w on coalesce(trim(w.FstrTeamID), '''') = r.GZD'),
        ('WorkBillDMGx', 'select to_char(w.fdatWorkdate, ''YYYY-MM-DD'') || ''|'' || r.GZD from (select distinct r.GZD from %1$s r) r '
                         'join WorkerQty w on coalesce(trim(w.FstrTeamID), '''') = r.GZD'),
        ('WorkbillGx', 'select to_char(w.fdatWorkdate, ''YYYY-MM-DD'') || ''|'' || r.GZD from (select distinct r.GZD from %1$s r) r '
                       'join WorkerQty w on coalesce(trim(w.FstrTeamID), '''') = r.GZD'))
        as v(tab, keys)
    loop
        foreach op in array array['Ins', 'Upd', 'Del'] loop
            execute format('drop trigger %s on %s', t.tab || '_DayFigures' || op, t.tab);
        end loop;
        execute format('create trigger %s after insert on %s referencing new table as new_rows '
                       'for each statement execute function scgl_stored_figures_touched(%L, %L)',
                       t.tab || '_DayFiguresIns', t.tab, 'dt', t.keys);
        execute format('create trigger %s after update on %s referencing old table as old_rows new table as new_rows '
                       'for each statement execute function scgl_stored_figures_touched(%L, %L)',
                       t.tab || '_DayFiguresUpd', t.tab, 'dt', t.keys);
        execute format('create trigger %s after delete on %s referencing old table as old_rows '
                       'for each statement execute function scgl_stored_figures_touched(%L, %L)',
                       t.tab || '_DayFiguresDel', t.tab, 'dt', t.keys);
    end loop;
end
$$;

-- ---- the report reading them ----

-- Employee performance (as in 0102): piece wage and created value from the stored months the range
-- holds whole and the stored days at its edges.
create or replace function SP_SCGL_Rpt_Performance(startDate date, endDate date, sType varchar)
returns table (fstrClerkName varchar, fstrDepName varchar, fstrZwName varchar, fdblBasePay numeric, fdbl5 numeric,
               fdbl4 numeric, fdbl3 numeric, fdblPieceRate numeric, fdblMerit numeric, fdbl1 numeric, fdbl2 numeric,
               fdbl6 numeric, fdbl7 numeric, fdblContributionRate numeric) as $$
    with staff as (
        select trim(c.fstrClerkName) as name, max(coalesce(trim(c.fstrDepart), '')) as dep,
               max(coalesce(trim(c.FstrZw), '')) as zw, sum(coalesce(c.Fdbljbgz, 0)) as pay
          from clerkinfo c where trim(coalesce(c.fstrClerkName, '')) <> ''
         group by 1),
    whole as (
        select date_trunc('month', (startDate - 1)::timestamp) + interval '1 month' as first,
               date_trunc('month', (endDate + 1)::timestamp) as past),
    output as (
        select o.fstrWorkerID, o.fstrWorkerName, o.fdblWage, o.fdblMerit
          from whole, Scgl_OutputMonth o
         where o.fdatMonth >= whole.first and o.fdatMonth < whole.past
        union all
        select o.fstrWorkerID, o.fstrWorkerName, o.fdblWage, o.fdblMerit
          from whole, Scgl_OutputDay o
         where o.fdatDay >= startDate and o.fdatDay < least(whole.first, endDate + 1)
        union all
        select o.fstrWorkerID, o.fstrWorkerName, o.fdblWage, o.fdblMerit
          from whole, Scgl_OutputDay o
         where o.fdatDay >= greatest(whole.past, whole.first, startDate) and o.fdatDay < endDate + 1),
    made as (
        select coalesce(nullif(trim(c.fstrClerkName), ''), o.fstrWorkerName) as name, sum(o.fdblWage) as wage,
               sum(o.fdblMerit) as merit
          from output o
          left join clerkinfo c on c.fstrClerkID = o.fstrWorkerID
         group by 1),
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
    theory as (
        select l.person as name,
               sum(l.qty * coalesce(u.fdblPrice,
                                    (select i.fdblItemPrice from Scgl_TicketTheoryCost i
                                      where i.GZD = l.gzd and i.fstrProductID = l.pid limit 1), 0)) as cost
          from ticket_lines l
          left join Scgl_TicketTheoryCost u on u.GZD = l.gzd and u.fstrProductID = l.pid and u.fstrProductStyle = l.style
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
$$ language sql stable set jit = off set random_page_cost = 1.1 set max_parallel_workers_per_gather = 0 set work_mem = '32MB';
