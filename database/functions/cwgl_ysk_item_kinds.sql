-- The kinds of open item each source row gives.
create or replace function cwgl_ysk_item_kinds(src varchar) returns varchar[] as $$
    select case src when 'CKD' then array['送货单']::varchar[]
                    when 'ROW' then array['退货单']::varchar[]
                    when 'SSD' then array['销售发票']::varchar[]
                    when 'SKD' then array['收款单']::varchar[]
                    when 'TJD' then array['调整单']::varchar[]
                    when 'INIT' then array['期初应收']::varchar[]
                    else array[]::varchar[] end;
$$ language sql immutable;
