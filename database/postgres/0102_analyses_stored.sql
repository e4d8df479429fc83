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

-- The statement after needs these, made from their files as they stand:
-- needs: functions/gzd_base_part.sql
-- needs: functions/scgl_process_cost_prices.sql
-- Made here as it stood then: the statement after needs it (its file now works a day's figures from tables made later).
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
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_ticket_theories.sql
-- needs: functions/scgl_ticket_theory_costs_worked.sql
insert into Scgl_TicketTheoryCost (GZD, fstrProductID, fstrProductStyle, fdblPrice, fdblItemPrice)
select t.GZD, t.fstrProductID, t.fstrProductStyle, t.fdblPrice, t.fdblItemPrice
  from scgl_ticket_theory_costs_worked(array(select w.GZD from WorkBillMaster w)) t;
-- The statement after needs these, made from their files as they stand:
-- needs: functions/sale_note_paid_figures_worked.sql
insert into Sale_NotePaidFigures (CKD, fdblReceipts, fdblInvoices)
select p.CKD, p.fdblReceipts, p.fdblInvoices
  from sale_note_paid_figures_worked(array(select trim(d.fstrSrcId) from SaleSettleDetail d
                                           union select trim(d.fstrMemo) from SaleSettleDetail d
                                           union select trim(d.fstrSrcId) from SaleBillDetail d)) p;

-- ---- keeping them ----

-- The output rows of a ticket by its trimmed number, for the days a change of its cost rows reprices.
create index if not exists WorkerQty_TicketDays on WorkerQty (trim(FstrTeamID), fdatWorkdate);
-- The statement after needs these, made from their files as they stand:
-- needs: functions/scgl_stored_figures_mark.sql
-- needs: functions/scgl_stored_figures_touched.sql
-- needs: functions/scgl_stored_figures_triggers.sql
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
        perform scgl_stored_figures_triggers(t.tab, t.label || 'Figures', t.kind, t.keys);
    end loop;
end
$$;

-- ---- the reports reading them ----
