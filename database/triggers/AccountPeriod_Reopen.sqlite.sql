-- A closed period is not re-opened (as account_period_guard on the server): the program never
-- re-opens one, and an un-audit of a bill checked in it would take back what the month closed on.
create trigger AccountPeriod_Reopen before update of fstrIsUsed on AccountPeriod
when coalesce(old.fstrIsUsed, 0) <> 0 and coalesce(new.fstrIsUsed, 0) = 0
begin
    select raise(abort, '[PERIOD_GUARD] 会计期间已结帐,不能反结帐');
end;
