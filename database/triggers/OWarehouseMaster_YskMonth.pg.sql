-- A delivery note added or deleted moves its customer's month in Cwgl_YskMonth (the un-invoiced
-- figure) by its amount while it is audited.
create trigger OWarehouseMaster_YskMonth after insert or delete on OWarehouseMaster
    for each row execute function cwgl_ysk_month_trigger();
