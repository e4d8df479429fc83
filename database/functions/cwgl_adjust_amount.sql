-- The amount typed for an adjustment of an open figure: a plain decimal number, rounded to 4
-- decimals; empty or anything else raises "'金额'不能为空".
create or replace function cwgl_adjust_amount(je varchar) returns numeric as $$
begin
    if je is null or trim(je) !~ '^[-+]?([0-9]+(\.[0-9]*)?|\.[0-9]+)$' then
        raise exception '''金额''不能为空';
    end if;
    return round(trim(je)::numeric, 4);
end
$$ language plpgsql immutable;
