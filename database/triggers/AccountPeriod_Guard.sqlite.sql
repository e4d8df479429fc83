-- A closed period is not deleted: what it booked stays in it (as account_period_guard on the server).
create trigger AccountPeriod_Guard before delete on AccountPeriod
when coalesce(old.fstrIsUsed, 0) <> 0
begin
    select raise(abort, '[PERIOD_GUARD] 会计期间已结帐,不能删除');
end;
