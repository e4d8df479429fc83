-- The detail windows: "1" by job ticket (tickets made in the range), "2" to "4" the lines by
-- machine, type or category. One row shape serves both; each window shows its own columns.
create or replace function SP_Scgl_Llanalysise_List(startDate date, endDate date, stype varchar)
returns table (GZD varchar, fstrMatID varchar, fstrMatName varchar, FSTRBJ varchar, fstrProductStyle varchar,
               fdblMatQty5 numeric, fstr5 varchar, fdblLl numeric, fdblTl numeric, fdblBl numeric,
               fdblProductMoney numeric, fstrmemo varchar, sName varchar, fstrProductID varchar,
               fstrProductName varchar, fdbl5 numeric, fdstr1 varchar) as $$
    select t.GZD, t.fstrMatID, t.fstrMatName, t.FSTRBJ, t.fstrProductStyle, t.fdblMatQty5, t.fstr5, t.fdblLl, t.fdblTl,
           t.fdblBl, t.fdblProductMoney, t.fstrmemo, cast(null as varchar), cast(null as varchar), cast(null as varchar),
           cast(null as numeric), cast(null as varchar)
      from scgl_usage_by_ticket(startDate, endDate) t
     where trim(coalesce(stype, '')) = '1'
    union all
    select * from (
        select cast(null as varchar), cast(null as varchar), cast(null as varchar), cast(null as varchar),
               l.fstrProductStyle, cast(null as numeric), l.fstr5, cast(null as numeric), cast(null as numeric),
               cast(null as numeric), l.fdblProductMoney, cast(null as varchar), l.sName, l.fstrProductID,
               l.fstrProductName, l.fdbl5, l.fdstr1
          from scgl_usage_lines(startDate, endDate, stype) l
         where trim(coalesce(stype, '')) in ('2', '3', '4')
         order by l.sName, l.fdatDate, l.LLD, l.fintOrder) x;
$$ language sql stable set jit = off;
alter function SP_Scgl_Llanalysise_List(date, date, varchar) set max_parallel_workers_per_gather = 0;
