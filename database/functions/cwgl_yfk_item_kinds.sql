-- The kinds of open item each source row gives.
create or replace function cwgl_yfk_item_kinds(src varchar) returns varchar[] as $$
    select case src when 'RKD' then array['采购入库', '发外入库']::varchar[]
                    when 'CFD' then array['采购发票']::varchar[]
                    when 'RIW' then array['采购退货']::varchar[]
                    when 'TJD' then array['调整单']::varchar[]
                    when 'FKD' then array['付款单']::varchar[]
                    when 'SKD' then array['退款单']::varchar[]
                    when 'INIT' then array['期初应付']::varchar[]
                    else array[]::varchar[] end;
$$ language sql immutable;
