-- A year of the employee performance report and of the delivery-note statistics from stored
-- figures (README.md, Material usage and employee performance, Sales statistics, Stored analysis
-- figures): the output per work day and worker (Scgl_OutputDay), each job ticket's theoretical
-- cost per unit (Scgl_TicketTheoryCost) and what was paid on each delivery note
-- (Sale_NotePaidFigures). Every change of a source marks the days, tickets or notes it touches
-- for its transaction, and when the transaction commits their figures are worked again from the
-- sources with the definitions the reports used before; so an audit, an un-audit, an edit or a
-- delete leaves the stored figures equal to the worked ones, and a rollback leaves them untouched.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- ---- the figures worked from the sources ----

-- Per day of the given days (midnights), worker card and trimmed worker name: Σ piece wage and
-- Σ quantity × the cost price of the row's ticket, part and process (as the performance report
-- priced its output rows since 0096).
create function scgl_output_days_worked(days timestamp[])
returns table (fdatDay timestamp, fstrWorkerID varchar, fstrWorkerName varchar, fdblWage numeric, fdblMerit numeric) as $$
    with worked as materialized (
        select date_trunc('day', w.fdatWorkdate) as day, w.fstrWorkerID as id, trim(w.fstrWorkerName) as name,
               trim(w.FstrTeamID) as gzd, trim(coalesce(w.Fstr1, '')) as part, w.Fstrgx as process,
               coalesce(w.Fdblwage, 0) as wage, coalesce(w.Fdblqty, 0) as qty
          from (select distinct d.d from unnest(days) d(d)) x
          join WorkerQty w on w.fdatWorkdate >= x.d and w.fdatWorkdate < x.d + interval '1 day'),
    cost_price as (
        select p.* from (select array_agg(t.gzd order by t.gzd) as gzds from (select distinct w.gzd from worked w) t) k,
                        scgl_process_cost_prices(k.gzds) p)
    select w.day::timestamp, w.id::varchar, w.name::varchar, sum(w.wage), sum(w.qty * coalesce(p.fdblPrice, 0))
      from worked w
      left join cost_price p on p.GZD = w.gzd and p.fstrPart = w.part and p.fstrProcess = w.process
     group by 1, 2, 3;
$$ language sql stable;

-- Per job ticket of the set, item and size: the theoretical cost per unit (Σ the lines' shares of
-- cwgl_ticket_theories ÷ Σ their quantity, null without quantity) and the item's average of it
-- over its sizes.
create function scgl_ticket_theory_costs_worked(gzds varchar[])
returns table (GZD varchar, fstrProductID varchar, fstrProductStyle varchar, fdblPrice numeric, fdblItemPrice numeric) as $$
    select u.gzd::varchar, u.pid::varchar, u.style::varchar, u.price, avg(u.price) over (partition by u.gzd, u.pid)
      from (select t.GZD as gzd, t.fstrProductID as pid, t.fstrProductStyle as style,
                   sum(t.fdblMoney) / nullif(sum(coalesce(t.fdblProductQuantity, 0)), 0) as price
              from cwgl_ticket_theories(gzds) t
             group by 1, 2, 3) u;
$$ language sql stable;

-- Per note number of the set (as receipt and invoice lines name it, trimmed): the write-offs of
-- audited receipts (a "送货单" line naming it, an advance line "预收款"/"期初预付" matched to it) and
-- the audited invoices' fdblSkMoney shared over the notes their lines name by those lines' money
-- (README.md, Paid on a note); numbers longer than a note number name no note.
create function sale_note_paid_figures_worked(ckds varchar[])
returns table (CKD varchar, fdblReceipts numeric, fdblInvoices numeric) as $$
    with keys as (select distinct k.k from unnest(ckds) k(k) where k.k <> '' and length(k.k) <= 50),
    x as (
        select 'R' as src, trim(d.fstrSrcId) as ckd, coalesce(d.fdblSkMoney, 0)::numeric as amount
          from SaleSettleDetail d
          join SaleSettleMaster m on m.SKD = d.SKD
         where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(d.fstr4, '')) = '送货单'
           and trim(d.fstrSrcId) in (select k.k from keys k)
        union all
        select 'R', trim(d.fstrMemo), coalesce(d.fdblSkMoney, 0)::numeric
          from SaleSettleDetail d
          join SaleSettleMaster m on m.SKD = d.SKD
         where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(d.fstr4, '')) in ('预收款', '期初预付')
           and trim(d.fstrMemo) in (select k.k from keys k)
        union all
        select 'I', s.CKD, (case when s.total = 0 then 0 else s.skmoney * s.part / s.total end)::numeric
          from (select trim(d.fstrSrcId) as CKD, b.SSD, coalesce(b.fdblSkMoney, 0) as skmoney,
                       sum(coalesce(d.fdblProductMoney, 0)) as part,
                       (select sum(coalesce(a.fdblProductMoney, 0)) from SaleBillDetail a where a.ssd = b.SSD) as total
                  from SaleBillMaster b
                  join SaleBillDetail d on d.ssd = b.SSD
                 where coalesce(b.fbitIsCheck, 0) <> 0 and coalesce(b.fdblSkMoney, 0) <> 0
                   and trim(d.fstrSrcId) in (select k.k from keys k)
                 group by trim(d.fstrSrcId), b.SSD, b.fdblSkMoney) s)
    select x.ckd::varchar, sum(x.amount) filter (where x.src = 'R'), sum(x.amount) filter (where x.src = 'I')
      from x
     group by x.ckd;
$$ language sql stable;

-- ---- the stored figures of everything there is ----

insert into Scgl_OutputDay (fdatDay, fintNo, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit)
select o.fdatDay, row_number() over (partition by o.fdatDay order by o.fstrWorkerID, o.fstrWorkerName), o.fstrWorkerID,
       o.fstrWorkerName, o.fdblWage, o.fdblMerit
  from scgl_output_days_worked(array(select distinct date_trunc('day', w.fdatWorkdate) from WorkerQty w
                                      where w.fdatWorkdate is not null)) o;

insert into Scgl_TicketTheoryCost (GZD, fstrProductID, fstrProductStyle, fdblPrice, fdblItemPrice)
select t.GZD, t.fstrProductID, t.fstrProductStyle, t.fdblPrice, t.fdblItemPrice
  from scgl_ticket_theory_costs_worked(array(select w.GZD from WorkBillMaster w)) t;

insert into Sale_NotePaidFigures (CKD, fdblReceipts, fdblInvoices)
select p.CKD, p.fdblReceipts, p.fdblInvoices
  from sale_note_paid_figures_worked(array(select trim(d.fstrSrcId) from SaleSettleDetail d
                                           union select trim(d.fstrMemo) from SaleSettleDetail d
                                           union select trim(d.fstrSrcId) from SaleBillDetail d)) p;

-- ---- keeping them ----

-- The output rows of a ticket by its trimmed number, for the days a change of its cost rows reprices.
create index if not exists WorkerQty_TicketDays on WorkerQty (trim(FstrTeamID), fdatWorkdate);

-- Marks the keys of one kind ("day" a midnight as 'YYYY-MM-DD', "gzd" a ticket, "ckd" a note
-- number) as touched by this transaction. With the first key it marks, the transaction's marker
-- row (kind and key '') is written, which fires the work at commit once, however many it touched.
create function scgl_stored_figures_mark(kind varchar, keys varchar[]) returns void as $$
    with marked as (
        insert into Scgl_StoredFiguresStale (fintTx, fstrKind, fstrKey)
        select pg_current_xact_id()::text::bigint, kind, k.k
          from unnest(keys) k(k)
         where k.k <> '' and length(k.k) <= 50
        on conflict do nothing
        returning 1)
    insert into Scgl_StoredFiguresStale (fintTx, fstrKind, fstrKey)
    select pg_current_xact_id()::text::bigint, '', '' where exists (select 1 from marked)
    on conflict do nothing;
$$ language sql;

-- At commit: the touched days', tickets' and notes' figures worked again. Their keys are locked
-- first (by one of 1024 buckets, all in one order, so two commits never wait on each other
-- crosswise) and the sources read after the lock, so a transaction that committed a change of the
-- same key meanwhile is seen: the last commit writes the figures of every committed change. A
-- change made at commit after this ran (by another deferred trigger) marks again and runs it again.
create function scgl_stored_figures_work() returns void as $$
declare
    days timestamp[];
    gzds varchar[];
    ckds varchar[];
begin
    with d as (
        delete from Scgl_StoredFiguresStale s where s.fintTx = pg_current_xact_id()::text::bigint
        returning s.fstrKind, s.fstrKey)
    select array_agg(d.fstrKey::timestamp) filter (where d.fstrKind = 'day'),
           array_agg(d.fstrKey) filter (where d.fstrKind = 'gzd'),
           array_agg(d.fstrKey) filter (where d.fstrKind = 'ckd')
      into days, gzds, ckds
      from d;
    perform pg_advisory_xact_lock(hashtext('Scgl_StoredFigures'), x.h)
       from (select distinct abs(hashtext(k.k) % 1024) as h
               from (select 'day' || to_char(u, 'YYYY-MM-DD') from unnest(days) u
                     union all select 'gzd' || u from unnest(gzds) u
                     union all select 'ckd' || u from unnest(ckds) u) k(k)
              order by 1) x;
    if days is not null then
        delete from Scgl_OutputDay o where o.fdatDay = any(days);
        insert into Scgl_OutputDay (fdatDay, fintNo, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit)
        select o.fdatDay, row_number() over (partition by o.fdatDay order by o.fstrWorkerID, o.fstrWorkerName),
               o.fstrWorkerID, o.fstrWorkerName, o.fdblWage, o.fdblMerit
          from scgl_output_days_worked(days) o;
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

-- Whichever of the two commit triggers fires first does all the stored figures' work, always in
-- one order (tickets, fee dates, then days, tickets' theory costs and notes), so two commits take
-- their locks in that order and never wait on each other crosswise; the other finds nothing left.
create or replace function cwgl_ticket_figures_flush() returns trigger as $$
begin
    perform cwgl_ticket_figures_work();
    perform scgl_stored_figures_work();
    return null;
end
$$ language plpgsql;

create function scgl_stored_figures_flush() returns trigger as $$
begin
    perform cwgl_ticket_figures_work();
    perform scgl_stored_figures_work();
    return null;
end
$$ language plpgsql;

create constraint trigger Scgl_StoredFiguresStale_Flush after insert on Scgl_StoredFiguresStale
    deferrable initially deferred for each row when (new.fstrKind = '') execute function scgl_stored_figures_flush();

-- After a statement on a source: the keys of the trigger's first argument (the kind) that the
-- query of its second argument names over the rows before (old_rows) or after (new_rows) it (%1$s),
-- marked as touched.
create function scgl_stored_figures_touched() returns trigger as $$
declare
    side varchar;
    keys varchar[];
begin
    foreach side in array case TG_OP when 'INSERT' then array['new_rows'] when 'DELETE' then array['old_rows']
                                     else array['old_rows', 'new_rows'] end loop
        execute format('select array(select distinct x.k::varchar from (' || TG_ARGV[1] || ') x(k) where x.k is not null)', side)
           into keys;
        perform scgl_stored_figures_mark(TG_ARGV[0], keys);
    end loop;
    return null;
end
$$ language plpgsql;

-- The sources and the keys their rows name. A bill's header counts only while it is or was
-- audited; its lines name the notes.
do $$
declare
    t record;
begin
    for t in select * from (values
        ('day', 'Day', 'WorkerQty', 'select to_char(r.fdatWorkdate, ''YYYY-MM-DD'') from %1$s r'),
        ('day', 'Day', 'WorkBillPGx', 'select to_char(w.fdatWorkdate, ''YYYY-MM-DD'') from WorkerQty w '
                                      'where trim(w.FstrTeamID) in (select r.GZD from %1$s r)'),
        ('day', 'Day', 'WorkBillDMGx', 'select to_char(w.fdatWorkdate, ''YYYY-MM-DD'') from WorkerQty w '
                                       'where trim(w.FstrTeamID) in (select r.GZD from %1$s r)'),
        ('day', 'Day', 'WorkbillGx', 'select to_char(w.fdatWorkdate, ''YYYY-MM-DD'') from WorkerQty w '
                                     'where trim(w.FstrTeamID) in (select r.GZD from %1$s r)'),
        ('gzd', 'Theory', 'WorkBillMaster', 'select r.GZD from %1$s r'),
        ('gzd', 'Theory', 'WorkbillProduct', 'select r.GZD from %1$s r'),
        ('ckd', 'Paid', 'SaleSettleDetail', 'select trim(r.fstrSrcId) from %1$s r union all select trim(r.fstrMemo) from %1$s r'),
        ('ckd', 'Paid', 'SaleSettleMaster', 'select trim(d.fstrSrcId) from SaleSettleDetail d '
                                            'where d.SKD in (select r.SKD from %1$s r where coalesce(r.fbitIsCheck, 0) <> 0) '
                                            'union all select trim(d.fstrMemo) from SaleSettleDetail d '
                                            'where d.SKD in (select r.SKD from %1$s r where coalesce(r.fbitIsCheck, 0) <> 0)'),
        ('ckd', 'Paid', 'SaleBillDetail', 'select trim(r.fstrSrcId) from %1$s r union all select trim(d.fstrSrcId) '
                                          'from SaleBillDetail d where d.ssd in (select r.ssd from %1$s r)'),
        ('ckd', 'Paid', 'SaleBillMaster', 'select trim(d.fstrSrcId) from SaleBillDetail d '
                                          'where d.ssd in (select r.SSD from %1$s r where coalesce(r.fbitIsCheck, 0) <> 0)'))
        as v(kind, label, tab, keys)
    loop
        execute format('create trigger %s after insert on %s referencing new table as new_rows '
                       'for each statement execute function scgl_stored_figures_touched(%L, %L)',
                       t.tab || '_' || t.label || 'FiguresIns', t.tab, t.kind, t.keys);
        execute format('create trigger %s after update on %s referencing old table as old_rows new table as new_rows '
                       'for each statement execute function scgl_stored_figures_touched(%L, %L)',
                       t.tab || '_' || t.label || 'FiguresUpd', t.tab, t.kind, t.keys);
        execute format('create trigger %s after delete on %s referencing old table as old_rows '
                       'for each statement execute function scgl_stored_figures_touched(%L, %L)',
                       t.tab || '_' || t.label || 'FiguresDel', t.tab, t.kind, t.keys);
    end loop;
end
$$;

-- ---- the reports reading them ----

-- The sales statistics' bills (as in 0096), a delivery note's paid amount read from its stored
-- figures: the receipts' part, and the invoices' part on the "销售发票" basis.
create or replace function sale_xsfx_bills(kind varchar, startDate date, endDate date, uid varchar, viewstype varchar)
returns table (fstrBillNo varchar, fstrcustomerid varchar, fstrcustomername varchar, customerSortName varchar,
               fstrSalePerson varchar, je1 numeric, je2 numeric) as $$
    with b as (
        select m.SSD as no, m.fstrCustomerID as cid, m.fstrCustomerName as cname, m.fstr2 as person,
               coalesce(m.fdblBillMoney, 0) as je1, coalesce(m.fdblSkMoney, 0) as je2
          from SaleBillMaster m
         where kind = 'FP' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select m.YWD, m.fstrCustomerID, m.fstrCustomerName, m.fstr3, coalesce(m.fdblBillMoney, 0),
               coalesce((select sum(case when coalesce(d.fstrPrintQuantity, 0) = 0 then 0
                                         else coalesce(d.fdblMoney, 0) * coalesce(nullif(m.fdblRMBHL, 0), 1)
                                              * greatest(0, least(coalesce(d.fdblsendSl, 0), d.fstrPrintQuantity))
                                              / d.fstrPrintQuantity end)
                           from OperationDetail d where d.YWD = m.YWD), 0)
          from OperationMaster m
         where kind = 'DD' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select n.CKD, n.fstrCustomerID, n.fstrCustomerName, n.fstrSalePerson, coalesce(n.fdblBillMoney, 0),
               coalesce(p.fdblReceipts, 0)
               + case when (select cwgl_receipt_basis()) = '销售发票' then coalesce(p.fdblInvoices, 0) else 0 end
          from OWarehouseMaster n
          left join Sale_NotePaidFigures p on p.CKD = n.CKD
         where kind = 'SH' and coalesce(n.fbitIsCheck, 0) <> 0
           and n.fdatMakeDate >= startDate and n.fdatMakeDate < endDate + 1),
    customers as materialized (
        select c.cid, sale_customer_visible(c.cid, uid, viewstype) as visible
          from (select distinct b.cid from b where b.cid is not null) c)
    select b.no::varchar, coalesce(b.cid, '')::varchar, coalesce(b.cname, '')::varchar,
           coalesce(s.CustomerSortName, k.fstrCustomerParentID, '')::varchar, coalesce(b.person, '')::varchar,
           b.je1::numeric, round(b.je2, 2)::numeric
      from b
      left join customers c on c.cid = b.cid
      left join Customer k on k.fstrCustomerID = b.cid
      left join CustomerSort s on s.CustomerSortID = k.fstrCustomerParentID
     where coalesce(c.visible, sale_customer_visible(b.cid, uid, viewstype));
$$ language sql stable;

-- Employee performance (as in 0096): piece wage and created value from the stored days, the
-- theoretical cost of the sold ticket lines from the tickets' stored unit costs.
create or replace function SP_SCGL_Rpt_Performance(startDate date, endDate date, sType varchar)
returns table (fstrClerkName varchar, fstrDepName varchar, fstrZwName varchar, fdblBasePay numeric, fdbl5 numeric,
               fdbl4 numeric, fdbl3 numeric, fdblPieceRate numeric, fdblMerit numeric, fdbl1 numeric, fdbl2 numeric,
               fdbl6 numeric, fdbl7 numeric, fdblContributionRate numeric) as $$
    with staff as (
        select trim(c.fstrClerkName) as name, max(coalesce(trim(c.fstrDepart), '')) as dep,
               max(coalesce(trim(c.FstrZw), '')) as zw, sum(coalesce(c.Fdbljbgz, 0)) as pay
          from clerkinfo c where trim(coalesce(c.fstrClerkName, '')) <> ''
         group by 1),
    made as (
        select coalesce(nullif(trim(c.fstrClerkName), ''), o.fstrWorkerName) as name, sum(o.fdblWage) as wage,
               sum(o.fdblMerit) as merit
          from Scgl_OutputDay o
          left join clerkinfo c on c.fstrClerkID = o.fstrWorkerID
         where o.fdatDay >= startDate and o.fdatDay < endDate + 1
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
