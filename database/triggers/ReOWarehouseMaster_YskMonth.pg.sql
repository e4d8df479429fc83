-- The trigger ReOWarehouseMaster_YskMonth.
create trigger ReOWarehouseMaster_YskMonth after insert or delete on ReOWarehouseMaster
    for each row execute function cwgl_ysk_month_trigger();
