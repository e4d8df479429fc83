-- No two account periods share a day, so a day's period is one, closed or open, whoever asks. A
-- deferred check at the end of the transaction: moving the boundary between two periods changes
-- both rows, one after the other. It reads the row as it stands then (a later change or delete
-- in the same transaction counts), under a transaction lock, so two sessions adding periods check
-- one after the other. A period without both dates holds no day. The row is found by the id it
-- had when its insert or change was made: a later change of the id fires a check of its own, and
-- the earlier one finds nothing. Raises [PERIOD_OVERLAP].
create or replace function account_period_overlap_guard() returns trigger as $$
declare
    p AccountPeriod;
    other varchar;
begin
    perform pg_advisory_xact_lock(hashtext('AccountPeriod'));
    select * into p from AccountPeriod where fstrPeriodID = new.fstrPeriodID;
    if not found or p.fdatStart is null or p.fdatEnd is null then
        return null;
    end if;
    select trim(a.fstrPeriodID) into other from AccountPeriod a
     where a.fstrPeriodID <> p.fstrPeriodID
       and a.fdatStart::date <= p.fdatEnd::date and a.fdatEnd::date >= p.fdatStart::date
     order by a.fstrPeriodID limit 1;
    if other is not null then
        raise exception '[PERIOD_OVERLAP] 会计期间%与%的日期重叠', least(trim(p.fstrPeriodID), other),
            greatest(trim(p.fstrPeriodID), other);
    end if;
    return null;
end
$$ language plpgsql;
