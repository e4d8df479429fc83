-- Finished-goods stock of an item, size and custom item at a date: now that the opening stock
-- has its table, the opening rows join the audited movements.
create or replace function SP_KC_GetCurCPSlByDefineID(STARTDATE timestamp, pid varchar, pStyle varchar, define varchar,
                                                      inout sl numeric default null) as $$
begin
    select sum(m.qty) into sl
      from (select coalesce(i.Fdblqcsl, 0) as qty
              from CpStockInit i
             where i.fstrProductID = pid
               and coalesce(i.fstrproductstyle, '') = coalesce(pStyle, '')
               and coalesce(i.fstrdefine, '') = coalesce(define, '')
            union all
            select coalesce(k.fdblSl, 0)
              from Kcgl_CalcCPKc k
             where k.fstrProductID = pid
               and coalesce(k.fstrProductStyle, '') = coalesce(pStyle, '')
               and coalesce(k.fstrDefine, '') = coalesce(define, '')
               and k.fdatDate < cast(coalesce(STARTDATE, localtimestamp) as date) + 1) m;
end
$$ language plpgsql stable;
