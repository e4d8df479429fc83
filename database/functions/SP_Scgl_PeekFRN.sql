-- The number a new report would get now, shown on the card until the save draws its own.
create or replace function SP_Scgl_PeekFRN() returns varchar as $$
    select case when n < 1000000 then lpad(n::text, 6, '0') else n::text end
      from (select greatest(c.fintLast,
                            coalesce((select max(cast(trim(r.FRN) as bigint)) from Scgl_FaultReport r
                                       where trim(r.FRN) ~ '^[0-9]{1,18}$'), -1)) + 1 as n
              from Scgl_FaultReportCounter c where c.fintID = 1) x
$$ language sql stable;
