-- A change of the receivables' opening date, its switch or a period's start in the account periods
-- dates the receivables' openings again (cwgl_ysk_openings_redated), once per statement.
create trigger AccountPeriod_YskOpenDate after insert or update of fdatYSK, fbitIsYSK, fdatStart or delete on AccountPeriod
    for each statement execute function cwgl_ysk_openings_redated();
