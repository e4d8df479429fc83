-- A change of the payables' opening date or its switch in the account periods dates the payables'
-- openings again (cwgl_yfk_openings_redated), once per statement.
create trigger AccountPeriod_YfkOpenDate after insert or update of fdatYFK, fbitIsYFK or delete on AccountPeriod
    for each statement execute function cwgl_yfk_openings_redated();
