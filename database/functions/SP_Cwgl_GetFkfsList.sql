-- The settlement kinds for the money lines: "现金" first, then the others by code.
create or replace function SP_Cwgl_GetFkfsList(enddate varchar default null)
returns table (SSName varchar, SSCode varchar) as $$
    select s.SSName, s.SSCode
      from SettleStyle s
     where trim(coalesce(s.SSName, '')) <> ''
     order by case when trim(s.SSName) = '现金' then 0 else 1 end, s.SSCode;
$$ language sql stable;
