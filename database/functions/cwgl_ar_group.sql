-- The group value of a customer row under a grouping; null for an unknown grouping (no rows).
create or replace function cwgl_ar_group(tjType varchar, ywy varchar, sort varchar, sx varchar, cname varchar)
returns varchar as $$
    select case trim(coalesce(tjType, ''))
               when '按客户' then cname when '按销售人员' then ywy when '按客户分类' then sort when '按客户属性' then sx end;
$$ language sql immutable;
