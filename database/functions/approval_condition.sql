-- Whether one condition holds: the bill's figure x against the model's value
-- by the comparison. A figure the bill does not supply, a value that is not a
-- number or an unknown comparison never holds. Ranges are written "low~high"
-- (also "low,high", "low-high", "low至high"), bounds included, in any order.
create or replace function approval_condition(x numeric, p_code varchar, p_value varchar) returns boolean as $$
declare
    c varchar := trim(coalesce(p_code, ''));
    v varchar := trim(coalesce(p_value, ''));
    m text[];
    n numeric;
    lo numeric;
    hi numeric;
begin
    if x is null then
        return false;
    end if;
    if c in ('在范围内', '不在范围内') then
        m := regexp_match(v, '^([-+]?[0-9]+(?:\.[0-9]+)?)\s*(?:~|～|,|，|至|-)\s*([-+]?[0-9]+(?:\.[0-9]+)?)$');
        if m is null then
            return false;
        end if;
        lo := least(m[1]::numeric, m[2]::numeric);
        hi := greatest(m[1]::numeric, m[2]::numeric);
        if c = '在范围内' then
            return x between lo and hi;
        end if;
        return x < lo or x > hi;
    end if;
    if v !~ '^[-+]?[0-9]+(\.[0-9]+)?$' then
        return false;
    end if;
    n := v::numeric;
    return case c when '大于' then x > n when '大于等于' then x >= n when '小于' then x < n
                  when '小于等于' then x <= n when '等于' then x = n when '不等于' then x <> n
                  else false end;
end
$$ language plpgsql immutable;
