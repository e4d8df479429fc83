-- The stored output figures kept per work day and job ticket (README.md, Stored analysis
-- figures): a change of output rows marks the days and tickets of its rows, a change of a
-- ticket's cost rows the days of that ticket's output, and at commit only those tickets' rows of
-- those days are worked again (Scgl_OutputTicketDay), then the day figures (Scgl_OutputDay) and
-- month figures (Scgl_OutputMonth) of the workers whose rows changed are summed again from them.
-- The performance report reads the months its range holds whole and the days at its edges.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- ---- the figures worked from the sources ----

-- ---- the stored figures of everything there is ----

-- The statement after needs these, made from their files as they stand:
-- needs: functions/scgl_output_ticket_days_worked.sql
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

-- needs: functions/scgl_stored_figures_triggers.sql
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
        perform scgl_stored_figures_triggers(t.tab, 'DayFigures', 'dt', t.keys);
    end loop;
end
$$;

-- ---- the report reading them ----
