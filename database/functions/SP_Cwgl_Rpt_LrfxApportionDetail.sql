-- The fee bills shared over the range's tickets.
create or replace function SP_Cwgl_Rpt_LrfxApportionDetail(STARTDATE varchar, ENDDATE varchar)
returns table (FstrFeeName varchar, FDBLMONEY numeric, fstrMemo varchar, fstrMakePerson varchar, fdatmakedate timestamp,
               DJH varchar) as $$
    select f.FstrFeeName, f.FDBLMONEY, f.fstrMemo, f.fstrMakePerson, f.fdatmakedate, f.DJH
      from cwgl_common_fees(STARTDATE, ENDDATE) f
     where exists (select 1 from cwgl_finished_tickets(STARTDATE, ENDDATE))
     order by f.fdatmakedate, f.DJH;
$$ language sql stable set jit = off;
