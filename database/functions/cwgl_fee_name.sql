-- The fee name a payment line counts under: its payment's fee type, trimmed; a payment without
-- one counts under "未分类".
create or replace function cwgl_fee_name(fee varchar) returns varchar as $$
    select coalesce(nullif(trim(fee), ''), '未分类')::varchar;
$$ language sql immutable;
