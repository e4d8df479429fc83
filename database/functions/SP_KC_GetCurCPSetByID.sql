-- The stock of item pid in size pStyle at the end of day STARTDATE, one row
-- per custom variant: the opening rows plus the movements up to that day.
-- The simple edition computes the same figure in the program.
create or replace function SP_KC_GetCurCPSetByID(STARTDATE timestamp, pid varchar, pStyle varchar)
returns table (fstrdefine varchar, fdblqmsl numeric) as $$
begin
    return query
    select coalesce(m.fstrdefine, '')::varchar, sum(m.qty)::numeric
      from (select i.fstrdefine, coalesce(i.Fdblqcsl, 0) as qty
              from CpStockInit i
             where i.fstrProductID = pid and coalesce(i.fstrproductstyle, '') = coalesce(pStyle, '')
            union all
            select k.fstrDefine, coalesce(k.fdblSl, 0)
              from Kcgl_CalcCPKc k
             where k.fstrProductID = pid and coalesce(k.fstrproductstyle, '') = coalesce(pStyle, '')
               and k.fdatDate < date_trunc('day', STARTDATE) + interval '1 day') m
     group by coalesce(m.fstrdefine, '')
     order by 1;
end
$$ language plpgsql stable;
