-- The month ends of both years of kjqj (back 0 and 1, cwgl_year_months), numbered k in the order
-- of their ends.
create or replace function cwgl_enterprise_month_ends(kjqj varchar)
returns table (back integer, ID varchar, lo timestamp, hi timestamp, k integer) as $$
    with m as (
        select 0 as back, y.* from cwgl_year_months(kjqj, 0) y
        union all
        select 1, y.* from cwgl_year_months(kjqj, 1) y)
    select m.back, m.ID, m.lo, m.hi, (row_number() over (order by m.hi, m.back desc))::integer from m;
$$ language sql stable;
