-- A closed period keeps its dates (as account_period_guard on the server).
create trigger AccountPeriod_DateGuard before update of fdatStart, fdatEnd on AccountPeriod
when coalesce(old.fstrIsUsed, 0) <> 0
 and (new.fdatStart is not old.fdatStart or new.fdatEnd is not old.fdatEnd)
begin
    select raise(abort, '[PERIOD_GUARD] 会计期间已结帐,不能修改起止日期');
end;
