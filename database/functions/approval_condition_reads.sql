-- Whether a model's condition reads as approval_condition reads it: a known comparison, and a
-- range "low~high" for the two range comparisons or a plain number for the others. A condition
-- that does not read stops the audit rather than letting the bill pass unasked.
create or replace function approval_condition_reads(p_code varchar, p_value varchar) returns boolean as $$
    select case
        when trim(coalesce(p_code, '')) in ('在范围内', '不在范围内') then
            trim(coalesce(p_value, '')) ~ '^([-+]?[0-9]+(?:\.[0-9]+)?)\s*(?:~|～|,|，|至|-)\s*([-+]?[0-9]+(?:\.[0-9]+)?)$'
        when trim(coalesce(p_code, '')) in ('大于', '大于等于', '小于', '小于等于', '等于', '不等于') then
            trim(coalesce(p_value, '')) ~ '^[-+]?[0-9]+(\.[0-9]+)?$'
        else false
    end;
$$ language sql immutable;
