-- The trigger AccountPeriod_YfkOpenDate.
create trigger AccountPeriod_YfkOpenDate after insert or update of fdatYFK, fbitIsYFK or delete on AccountPeriod
    for each statement execute function cwgl_yfk_openings_redated();
