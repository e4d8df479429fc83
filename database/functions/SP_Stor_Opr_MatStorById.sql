-- The same in one warehouse.
create or replace function SP_Stor_Opr_MatStorById(STARTDATE timestamp, ckid varchar, pid varchar, pStyle varchar,
                                        define varchar, inout js numeric default null,
                                        inout sl numeric default null) as $$
begin
    select sum(s.fdblJs), sum(s.fdblSl) into js, sl
      from Kcgl_StockAt(STARTDATE, pid) s
     where s.fstrProductStyle = coalesce(pStyle, '') and s.fstrDefine = coalesce(define, '')
       and s.fstrOhID = coalesce(ckid, '');
end
$$ language plpgsql stable;
