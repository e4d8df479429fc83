-- Material stock of one size at a date, in the count (js) and in the base unit (sl); null
-- when the material has no stock row of that size.
create or replace function SP_KC_GetCurSlByID(STARTDATE timestamp, pid varchar, pStyle varchar,
                                   inout js numeric default null, inout sl numeric default null) as $$
begin
    select sum(s.fdblJs), sum(s.fdblSl) into js, sl
      from Kcgl_StockAt(STARTDATE, pid) s
     where s.fstrProductStyle = coalesce(pStyle, '');
end
$$ language plpgsql stable;
