-- Per day of `days` (midnights) and ticket: with `gzds` null every ticket of the days, else the
-- pairs (days[i], gzds[i]), a ticket as its trimmed number ('' the rows without one). Per day,
-- ticket, worker card and trimmed worker name: Σ piece wage and Σ quantity × the cost price of
-- the row's ticket, part and process (as the performance report prices its output rows).
create or replace function scgl_output_ticket_days_worked(days timestamp[], gzds varchar[])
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
