-- Ageing of the customers of one group.
create or replace function SP_Final_Rpt_ARPhaseAnalysise(Jzdate varchar, sName varchar, sType varchar, tjType varchar)
returns table (fstrkhsort varchar, FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fstrkhsx varchar,
               fdblqp numeric, FDBLQMYS numeric, FDBLCur numeric, FDBLCur30 numeric, FDBL0_30 numeric, FDBL30_60 numeric,
               FDBL60_90 numeric, FDBL90_120 numeric, fdbl120 numeric) as $$
    select a.fstrkhsort, a.FSTRYWY, a.fstrcid, a.fstrcname, a.fstrkhsx, a.fdblqp, a.FDBLQMYS, a.FDBLCur, a.FDBLCur30,
           a.FDBL0_30, a.FDBL30_60, a.FDBL60_90, a.FDBL90_120, a.fdbl120
      from cwgl_ar_ageing(Jzdate, sType, null) a
     where cwgl_ar_group(tjType, a.FSTRYWY, a.fstrkhsort, a.fstrkhsx, a.fstrcname) = coalesce(trim(sName), '')
     order by a.fstrcid;
$$ language sql stable;
alter function SP_Final_Rpt_ARPhaseAnalysise set jit = off;
