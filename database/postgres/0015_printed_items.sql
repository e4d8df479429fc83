-- Finished-goods stock of one printed item (see ../tables/0015_printed_items.sql).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The stock of item pid in size pStyle at the end of day STARTDATE, one row
-- per custom variant: the opening rows plus the movements up to that day.
-- The simple edition computes the same figure in the program.
create function SP_KC_GetCurCPSetByID(STARTDATE timestamp, pid varchar, pStyle varchar)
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
