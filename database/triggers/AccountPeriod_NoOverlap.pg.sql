-- No two periods share a day, checked when the transaction ends (account_period_overlap_guard).
create constraint trigger AccountPeriod_NoOverlap after insert or update of fdatStart, fdatEnd on AccountPeriod
    deferrable initially deferred
    for each row execute function account_period_overlap_guard();
