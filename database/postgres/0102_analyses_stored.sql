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

-- ---- the stored figures of everything there is ----

-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function gzd_base_part(p_bj varchar) returns varchar as $$
    select case when position('-' in coalesce(p_bj, '')) = 0 then coalesce(p_bj, '')
                else left(p_bj, position('-' in p_bj) - 1) end;
$$ language sql immutable;
create or replace function scgl_process_cost_prices(gzds varchar[])
returns table (GZD varchar, fstrPart varchar, fstrProcess varchar, fdblPrice numeric) as $$
    select r.gzd::varchar, r.part::varchar, r.process::varchar, coalesce(sum(r.money) / nullif(sum(r.qty), 0), 0)
      from (select d.GZD as gzd, gzd_base_part(d.fstrBj) as part, d.FstrGx as process, d.fdblCostQty as qty,
                   d.fdblCostMoney as money
              from WorkBillDMGx d where d.GZD = any($1)
            union all
            select p.GZD, gzd_base_part(p.fstrBj), '印刷', p.fdblCostQty, p.fdblCostMoney
              from WorkBillPGx p where p.GZD = any($1)
            union all
            select g.GZD, gzd_base_part(g.fstrBj), g.fstrGx, g.fdblCostQty, g.fdblCostMoney
              from WorkbillGx g where g.GZD = any($1)) r
     group by 1, 2, 3;
$$ language sql stable;
create or replace function scgl_output_days_worked(days timestamp[])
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
-- (end of what the statement after needs)
insert into Scgl_OutputDay (fdatDay, fintNo, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit)
select o.fdatDay, row_number() over (partition by o.fdatDay order by o.fstrWorkerID, o.fstrWorkerName), o.fstrWorkerID,
       o.fstrWorkerName, o.fdblWage, o.fdblMerit
  from scgl_output_days_worked(array(select distinct date_trunc('day', w.fdatWorkdate) from WorkerQty w
                                      where w.fdatWorkdate is not null)) o;
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function cwgl_ticket_theories(gzds varchar[])
returns table (GZD varchar, fintOrder integer, fstrProductID varchar, fstrProductStyle varchar,
               fdblProductQuantity numeric, fdblMoney numeric) as $$
    with l as (
        select w.GZD as gzd, d.fintOrder, trim(coalesce(d.fstrProductID, '')) as pid,
               coalesce(trim(d.fstrProductStyle), '') as style, d.fdblProductQuantity, coalesce(w.fdbl1, 0) as cost,
               case when sum(abs(coalesce(d.FdblProductMoney, 0))) over t > 0
                    then abs(coalesce(d.FdblProductMoney, 0)) / sum(abs(coalesce(d.FdblProductMoney, 0))) over t
                    else 1.0 / count(*) over t end as ratio,
               row_number() over (partition by w.GZD order by d.fintOrder) as rk
          from WorkBillMaster w join WorkbillProduct d on d.GZD = w.GZD
         where w.GZD = any($1)
        window t as (partition by w.GZD)),
    s as (select l.*, round(l.cost * l.ratio, 2) as m from l)
    select s.gzd::varchar, s.fintOrder, s.pid::varchar, s.style::varchar, s.fdblProductQuantity,
           s.m + case when s.rk = 1 then s.cost - sum(s.m) over (partition by s.gzd) else 0 end
      from s;
$$ language sql stable;
create or replace function scgl_ticket_theory_costs_worked(gzds varchar[])
returns table (GZD varchar, fstrProductID varchar, fstrProductStyle varchar, fdblPrice numeric, fdblItemPrice numeric) as $$
    select u.gzd::varchar, u.pid::varchar, u.style::varchar, u.price, avg(u.price) over (partition by u.gzd, u.pid)
      from (select t.GZD as gzd, t.fstrProductID as pid, t.fstrProductStyle as style,
                   sum(t.fdblMoney) / nullif(sum(coalesce(t.fdblProductQuantity, 0)), 0) as price
              from cwgl_ticket_theories(gzds) t
             group by 1, 2, 3) u;
$$ language sql stable;
-- (end of what the statement after needs)
insert into Scgl_TicketTheoryCost (GZD, fstrProductID, fstrProductStyle, fdblPrice, fdblItemPrice)
select t.GZD, t.fstrProductID, t.fstrProductStyle, t.fdblPrice, t.fdblItemPrice
  from scgl_ticket_theory_costs_worked(array(select w.GZD from WorkBillMaster w)) t;
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function sale_note_paid_figures_worked(ckds varchar[])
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
-- (end of what the statement after needs)
insert into Sale_NotePaidFigures (CKD, fdblReceipts, fdblInvoices)
select p.CKD, p.fdblReceipts, p.fdblInvoices
  from sale_note_paid_figures_worked(array(select trim(d.fstrSrcId) from SaleSettleDetail d
                                           union select trim(d.fstrMemo) from SaleSettleDetail d
                                           union select trim(d.fstrSrcId) from SaleBillDetail d)) p;

-- ---- keeping them ----

-- The output rows of a ticket by its trimmed number, for the days a change of its cost rows reprices.
create index if not exists WorkerQty_TicketDays on WorkerQty (trim(FstrTeamID), fdatWorkdate);
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function scgl_stored_figures_mark(kind varchar, keys varchar[]) returns void as $$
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
create or replace function scgl_stored_figures_touched() returns trigger as $$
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
-- (end of what the statement after needs)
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
