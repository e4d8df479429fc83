-- Keeps what a closed account period (fstrIsUsed) booked in it, for every caller: its dates stay
-- as they were, the period is not deleted and it is not re-opened (the program never re-opens a
-- period: an un-audit of a bill checked in it would take back what the month's books closed on);
-- closing it (the login's update of the closing fields) stays free. Raises [PERIOD_GUARD].
create or replace function account_period_guard() returns trigger as $$
begin
    if coalesce(old.fstrIsUsed, 0) = 0 then
        return case when tg_op = 'DELETE' then old else new end;
    end if;
    if tg_op = 'DELETE' then
        raise exception '[PERIOD_GUARD] 会计期间%已结帐,不能删除', trim(old.fstrPeriodID);
    end if;
    if coalesce(new.fstrIsUsed, 0) = 0 then
        raise exception '[PERIOD_GUARD] 会计期间%已结帐,不能反结帐', trim(old.fstrPeriodID);
    end if;
    if new.fdatStart is distinct from old.fdatStart or new.fdatEnd is distinct from old.fdatEnd then
        raise exception '[PERIOD_GUARD] 会计期间%已结帐,不能修改起止日期', trim(old.fstrPeriodID);
    end if;
    return new;
end
$$ language plpgsql;
