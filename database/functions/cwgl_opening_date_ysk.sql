-- The date the customers' opening receivables are dated: the first period marked as holding
-- them, else the first period's start.
create or replace function cwgl_opening_date_ysk() returns timestamp(0) as $$
    select coalesce((select min(fdatYSK) from AccountPeriod where coalesce(fbitIsYSK, 0) <> 0 and fdatYSK is not null),
                    (select min(fdatStart) from AccountPeriod),
                    timestamp '1900-01-01')::timestamp(0);
$$ language sql stable;
