-- The trigger YsYfAdjust_YskMonth.
create trigger YsYfAdjust_YskMonth after insert or delete on YsYfAdjust
    for each row execute function cwgl_ysk_month_trigger();
