-- The trigger SaleBillMaster_YskMonth.
create trigger SaleBillMaster_YskMonth after insert or delete on SaleBillMaster
    for each row execute function cwgl_ysk_month_trigger();
