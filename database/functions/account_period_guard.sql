-- Keeps what a closed account period (fstrIsUsed) booked in it, for every caller: its dates stay
-- as they were and the period is not deleted; closing it (the login's update of the closing
-- fields) and re-opening it stay free. Raises [PERIOD_GUARD].
create or replace function account_period_guard() returns trigger as $$
begin
    if coalesce(old.fstrIsUsed, 0) = 0 then
        return case when tg_op = 'DELETE' then old else new end;
    end if;
    if tg_op = 'DELETE' then
        raise exception '[PERIOD_GUARD] 会计期间%已结帐,不能删除', trim(old.fstrPeriodID);
    end if;
    if new.fdatStart is distinct from old.fdatStart or new.fdatEnd is distinct from old.fdatEnd then
        raise exception '[PERIOD_GUARD] 会计期间%已结帐,不能修改起止日期', trim(old.fstrPeriodID);
    end if;
    return new;
end
$$ language plpgsql;
