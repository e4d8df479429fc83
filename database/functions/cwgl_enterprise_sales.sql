-- Sales by month: the audited delivery notes less the audited sales returns made in the month
-- (cwgl_calcysk's signed amounts; the receivables statistics' 本期送货 − 本期退货).
create or replace function cwgl_enterprise_sales(kjqj varchar, back integer)
returns table (ID varchar, v numeric) as $$
    with m as (select * from cwgl_year_months(kjqj, back)),
    x as (
        select v.fdatMakedate as d, v.fdblSigned as a
          from cwgl_calcysk v
         where v.fstrBillType in ('送货单', '退货单') and coalesce(v.fbitIscheck, 0) <> 0
           and v.fdatMakedate >= (select min(lo) from m) and v.fdatMakedate < (select max(hi) from m))
    select m.ID, round(coalesce(sum(x.a), 0), 2)
      from m left join x on x.d >= m.lo and x.d < m.hi
     group by m.ID
     order by m.ID;
$$ language sql stable set jit = off;
