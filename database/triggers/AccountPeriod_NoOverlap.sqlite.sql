-- A new period shares no day with another (as account_period_overlap_guard on the server; SQLite
-- checks each statement, so moving a boundary shrinks the one period before it widens the other).
create trigger AccountPeriod_NoOverlap before insert on AccountPeriod
when new.fdatStart is not null and new.fdatEnd is not null
begin
    select raise(abort, '[PERIOD_OVERLAP] 会计期间日期重叠')
     where exists (select 1 from AccountPeriod a
                    where a.fstrPeriodID <> new.fstrPeriodID
                      and date(a.fdatStart) <= date(new.fdatEnd) and date(a.fdatEnd) >= date(new.fdatStart));
end;
