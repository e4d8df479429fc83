-- Output statistics: the sums of the output rows reported in [startdate, enddate + 1 day), one
-- line per value of the grouping column, which is the first condition given of employee, machine
-- and process (the employee when none is given); every condition given filters. The other two
-- columns carry their condition text.
create or replace function SP_SCGL_RPT_OutputStatistics(workername varchar, machine varchar, process varchar,
                                             startdate date, enddate date)
returns table (fstrWorkerName varchar, fstr4 varchar, Fstrgx varchar,
               Fdblproductqty numeric, Fdblqty numeric, Fdblwage numeric) as $$
    select case when g.kind = 0 then coalesce(trim(w.fstrWorkerName), '') else g.worker end,
           case when g.kind = 1 then coalesce(trim(w.Fstr4), '') else g.machine end,
           case when g.kind = 2 then coalesce(trim(w.Fstrgx), '') else g.process end,
           coalesce(sum(w.Fdblproductqty), 0), coalesce(sum(w.Fdblqty), 0), coalesce(sum(w.Fdblwage), 0)
      from (select trim(coalesce(workername, '')) as worker, trim(coalesce(machine, '')) as machine,
                   trim(coalesce(process, '')) as process,
                   case when trim(coalesce(workername, '')) <> '' then 0
                        when trim(coalesce(machine, '')) <> '' then 1
                        when trim(coalesce(process, '')) <> '' then 2
                        else 0 end as kind) g
      join WorkerQty w
        on (startdate is null or w.fdatWorkdate >= startdate)
       and (enddate is null or w.fdatWorkdate < enddate + 1)
       and (g.worker = '' or trim(w.fstrWorkerName) = g.worker)
       and (g.machine = '' or trim(w.Fstr4) = g.machine)
       and (g.process = '' or trim(w.Fstrgx) = g.process)
     group by 1, 2, 3
     order by 1, 2, 3
$$ language sql stable;
