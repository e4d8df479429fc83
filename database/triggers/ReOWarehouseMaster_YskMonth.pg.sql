-- A sales return added or deleted moves its customer's month in Cwgl_YskMonth (the un-invoiced
-- figure) down by its amount while it is audited.
create trigger ReOWarehouseMaster_YskMonth after insert or delete on ReOWarehouseMaster
    for each row execute function cwgl_ysk_month_trigger();
