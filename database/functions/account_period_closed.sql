-- Whether the account period holding a day is closed (fstrIsUsed); false when no period holds it.
-- Periods run from midnight to midnight, so only the day counts.
create or replace function account_period_closed(p_day timestamp) returns boolean as $$
    select coalesce((select coalesce(a.fstrIsUsed, 0) <> 0 from AccountPeriod a
                      where p_day::date between a.fdatStart::date and a.fdatEnd::date
                      order by a.fstrPeriodID limit 1), false)
$$ language sql stable;
