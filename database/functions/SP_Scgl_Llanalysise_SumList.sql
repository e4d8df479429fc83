-- The summary: the usage money (issued less returned) per ticket made in the range ("1") or per
-- machine, type or category of the range's lines, largest first.
create or replace function SP_Scgl_Llanalysise_SumList(startDate date, endDate date, stype varchar)
returns table (sName varchar, Je numeric) as $$
    select left(s.n, 50)::varchar, sum(s.m)::numeric
      from (select t.GZD as n, t.fdblMoney as m from scgl_usage_by_ticket(startDate, endDate) t
             where trim(coalesce(stype, '')) = '1'
            union all
            select l.sName, l.fdblProductMoney from scgl_usage_lines(startDate, endDate, stype) l
             where trim(coalesce(stype, '')) in ('2', '3', '4')) s
     group by 1
     order by 2 desc, 1;
$$ language sql stable set jit = off;
alter function SP_Scgl_Llanalysise_SumList(date, date, varchar) set max_parallel_workers_per_gather = 0;
