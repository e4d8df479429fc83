-- By customer category, salesman, customer property: one row per value. A user limited to some
-- customers (viewstype '1', sale_customer_visible) has the sums of their tickets only (and of the
-- tickets of no customer).
create or replace function cwgl_profit_by(STARTDATE varchar, ENDDATE varchar, grp_kind varchar, uid varchar default '',
                                          viewstype varchar default '0')
returns table (grp varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric, FDBLLR numeric,
               fdbl1 numeric) as $$
    select g.v, sum(p.FDBLMONEY), sum(p.FDBLCL), sum(p.FDBLFW), sum(p.FDBLQT), sum(p.FDBLLR),
           cwgl_profit_rate(sum(p.FDBLLR), sum(p.FDBLMONEY))
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
      cross join lateral (select (case grp_kind when 'sort' then p.fstr1 when 'ywy' then p.FSTRYWY else p.FSTRSX end)::varchar as v) g
     where coalesce(trim(p.FSTRCID), '') = '' or sale_customer_visible(p.FSTRCID, uid, viewstype)
     group by g.v
     order by g.v;
$$ language sql stable set jit = off;
