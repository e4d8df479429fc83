-- Per day of the given days, worker card and trimmed worker name: the Σ of the day's tickets.
create or replace function scgl_output_days_worked(days timestamp[])
returns table (fdatDay timestamp, fstrWorkerID varchar, fstrWorkerName varchar, fdblWage numeric, fdblMerit numeric) as $$
    select t.fdatDay, t.fstrWorkerID, t.fstrWorkerName, sum(t.fdblWage), sum(t.fdblMerit)
      from scgl_output_ticket_days_worked(days, null) t
     group by 1, 2, 3;
$$ language sql stable;
