-- The openings are dated at the payables' opening date (cwgl_yfk_opening_date, from the account
-- periods): a change there dates them again.
create trigger AccountPeriod_YfkPostDate after insert or update of fdatYFK, fbitIsYFK or delete on AccountPeriod
    for each statement execute function cwgl_source_rework('cwgl_yfk_postings_refresh', 'INIT');
