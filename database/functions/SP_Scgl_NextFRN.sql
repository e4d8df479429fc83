-- The next accident report number, drawn under the counter row's lock (held to the caller's
-- commit): one more than the counter and than any numeric number already stored, six digits with
-- leading zeros, more digits past 999999. A drawn number is never handed out again.
create or replace function SP_Scgl_NextFRN() returns varchar as $$
declare
    n bigint;
begin
    update Scgl_FaultReportCounter c
       set fintLast = greatest(c.fintLast,
                               coalesce((select max(cast(trim(r.FRN) as bigint)) from Scgl_FaultReport r
                                          where trim(r.FRN) ~ '^[0-9]{1,18}$'), -1)) + 1
     where c.fintID = 1
    returning c.fintLast into n;
    return case when n < 1000000 then lpad(n::text, 6, '0') else n::text end;
end
$$ language plpgsql;
