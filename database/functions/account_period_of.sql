-- The id of the account period holding a day; null when no period holds it.
create or replace function account_period_of(p_day timestamp) returns varchar as $$
    select trim(a.fstrPeriodID) from AccountPeriod a
     where p_day::date between a.fdatStart::date and a.fdatEnd::date
     order by a.fstrPeriodID limit 1
$$ language sql stable;
