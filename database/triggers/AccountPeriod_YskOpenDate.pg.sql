-- The trigger AccountPeriod_YskOpenDate.
create trigger AccountPeriod_YskOpenDate after insert or update of fdatYSK, fbitIsYSK, fdatStart or delete on AccountPeriod
    for each statement execute function cwgl_ysk_openings_redated();
