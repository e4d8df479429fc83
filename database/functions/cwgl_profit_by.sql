-- By customer category, salesman, customer property: one row per value.
create or replace function cwgl_profit_by(STARTDATE varchar, ENDDATE varchar, grp_kind varchar)
returns table (grp varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric, FDBLLR numeric,
               fdbl1 numeric) as $$
    select g.v, sum(p.FDBLMONEY), sum(p.FDBLCL), sum(p.FDBLFW), sum(p.FDBLQT), sum(p.FDBLLR),
           cwgl_profit_rate(sum(p.FDBLLR), sum(p.FDBLMONEY))
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
      cross join lateral (select (case grp_kind when 'sort' then p.fstr1 when 'ywy' then p.FSTRYWY else p.FSTRSX end)::varchar as v) g
     group by g.v
     order by g.v;
$$ language sql stable set jit = off;
