-- The day the suppliers' opening payables stand at: the opening date of the payables
-- (AccountPeriod.fdatYFK of the period that holds them), else the start of time.
create or replace function cwgl_yfk_opening_date() returns timestamp as $$
    select coalesce((select max(fdatYFK) from AccountPeriod where coalesce(fbitIsYFK, 0) <> 0 and fdatYFK is not null),
                    timestamp '1900-01-01');
$$ language sql stable;
