-- Every change of a customer's month in Cwgl_YskMonth moves its total in Cwgl_YskQpTotal by the
-- same amount (old row out, new row in), in the same statement.
create trigger Cwgl_YskMonth_Total after insert or update or delete on Cwgl_YskMonth
    for each row execute function cwgl_ysk_total_trigger();
