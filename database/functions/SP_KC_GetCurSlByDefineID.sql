-- The same for one custom item.
create or replace function SP_KC_GetCurSlByDefineID(STARTDATE timestamp, pid varchar, pStyle varchar, define varchar,
                                         inout js numeric default null, inout sl numeric default null) as $$
begin
    select sum(s.fdblJs), sum(s.fdblSl) into js, sl
      from Kcgl_StockAt(STARTDATE, pid) s
     where s.fstrProductStyle = coalesce(pStyle, '') and s.fstrDefine = coalesce(define, '');
end
$$ language plpgsql stable;
