-- An adjustment of kind "销售欠票" added or deleted moves its customer's month in Cwgl_YskMonth
-- (the un-invoiced figure) by its amount while it is audited; other kinds move nothing.
create trigger YsYfAdjust_YskMonth after insert or delete on YsYfAdjust
    for each row execute function cwgl_ysk_month_trigger();
