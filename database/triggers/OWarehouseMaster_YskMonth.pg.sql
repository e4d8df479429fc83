-- The trigger OWarehouseMaster_YskMonth.
create trigger OWarehouseMaster_YskMonth after insert or delete on OWarehouseMaster
    for each row execute function cwgl_ysk_month_trigger();
