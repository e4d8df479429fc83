-- Adds the calendar-month periods of the year of p_date, and of the following
-- year when p_date lies in December, that are not there yet: id yyyymm,
-- first and last day of the month, open. A month some other period already
-- covers a day of (periods of a plant whose months start on another day) is
-- left to the plant: periods never overlap. Returns the number of rows added.
-- Safe to call from several workstations at once.
create or replace function ensure_account_periods(p_date date)
returns integer
language plpgsql
as $$
declare
    v_first_year integer := cast(extract(year from p_date) as integer);
    v_last_year  integer;
    v_added      integer;
begin
    if p_date is null then
        raise exception 'ensure_account_periods: date is null';
    end if;
    v_last_year := case when extract(month from p_date) = 12
                        then v_first_year + 1
                        else v_first_year end;
    if (select count(*) from AccountPeriod a
         where a.fstrPeriodID in (select to_char(g.m, 'YYYYMM')
                                    from generate_series(cast(make_date(v_first_year, 1, 1) as timestamp),
                                                         cast(make_date(v_last_year, 12, 1) as timestamp),
                                                         interval '1 month') as g(m)))
       = 12 * (v_last_year - v_first_year + 1) then
        return 0;
    end if;
    insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed)
    select to_char(g.m, 'YYYYMM'),
           g.m,
           g.m + interval '1 month' - interval '1 day',
           0
      from generate_series(cast(make_date(v_first_year, 1, 1) as timestamp),
                           cast(make_date(v_last_year, 12, 1) as timestamp),
                           interval '1 month') as g(m)
     where not exists (select 1 from AccountPeriod a
                        where a.fdatStart::date <= (g.m + interval '1 month' - interval '1 day')::date
                          and a.fdatEnd::date >= g.m::date)
    on conflict (fstrPeriodID) do nothing;
    get diagnostics v_added = row_count;
    return v_added;
end
$$;
