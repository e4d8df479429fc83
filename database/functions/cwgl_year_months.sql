-- The twelve months "01".."12" of the year of period kjqj ("yyyyMM"; the current year when
-- empty), moved back `back` years: each the days of its account period [fdatStart, fdatEnd + 1
-- day) when the period has a row, else the calendar month. A kjqj that is not a period raises
-- [BAD_PERIOD].
create or replace function cwgl_year_months(kjqj varchar, back integer)
returns table (ID varchar, lo timestamp, hi timestamp) as $$
declare
    p varchar := trim(coalesce(kjqj, ''));
    first date;
begin
    if p = '' then
        first := date_trunc('year', current_date)::date;
    elsif p ~ '^[0-9]{4}(0[1-9]|1[0-2])$' then
        first := to_date(left(p, 4) || '0101', 'YYYYMMDD');
    else
        raise exception '[BAD_PERIOD] 会计期间不正确: %', p;
    end if;
    first := (first - make_interval(years => back))::date;
    return query
    select to_char(g.m, 'MM')::varchar, coalesce(a.fdatStart, g.m)::timestamp,
           coalesce(a.fdatEnd::date + 1, (g.m + interval '1 month')::date)::timestamp
      from generate_series(first::timestamp, first + interval '11 months', interval '1 month') as g(m)
      left join AccountPeriod a on a.fstrPeriodID = to_char(g.m, 'YYYYMM')
     order by 1;
end
$$ language plpgsql stable;
