-- No two periods share a day, checked when the transaction ends (account_period_overlap_guard);
-- a change of a period's id is checked too, so a period inserted and renamed in one transaction
-- is checked under its last id.
create constraint trigger AccountPeriod_NoOverlap after insert or update of fstrPeriodID, fdatStart, fdatEnd on AccountPeriod
    deferrable initially deferred
    for each row execute function account_period_overlap_guard();
