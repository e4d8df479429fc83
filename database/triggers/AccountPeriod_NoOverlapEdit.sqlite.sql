-- A period's changed dates share no day with another period (see AccountPeriod_NoOverlap).
create trigger AccountPeriod_NoOverlapEdit before update of fdatStart, fdatEnd on AccountPeriod
when new.fdatStart is not null and new.fdatEnd is not null
begin
    select raise(abort, '[PERIOD_OVERLAP] 会计期间日期重叠')
     where exists (select 1 from AccountPeriod a
                    where a.fstrPeriodID <> old.fstrPeriodID
                      and date(a.fdatStart) <= date(new.fdatEnd) and date(a.fdatEnd) >= date(new.fdatStart));
end;
