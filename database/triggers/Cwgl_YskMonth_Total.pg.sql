-- The trigger Cwgl_YskMonth_Total.
create trigger Cwgl_YskMonth_Total after insert or update or delete on Cwgl_YskMonth
    for each row execute function cwgl_ysk_total_trigger();
