-- Receivables detail of one group: the customers whose group under grouping tjType is sName
-- (cwgl_ar_group), with their figures at Jzdate from cwgl_ar_ageing: fdblM0 .. fdblM4 as the
-- columns FDBL0_30 .. fdbl120 and fdblOpening as FDBLCur.
create or replace function SP_Final_Rpt_ARDetail1(Jzdate varchar, sName varchar, sType varchar, tjType varchar,
                                                   LoginDate varchar default null)
returns table (fstrkhsort varchar, FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fstrkhsx varchar,
               fdblqp numeric, FDBLQMYS numeric, FDBL0_30 numeric, FDBL30_60 numeric, FDBL60_90 numeric,
               FDBL90_120 numeric, fdbl120 numeric, FDBLCur numeric) as $$
    select a.fstrkhsort, a.FSTRYWY, a.fstrcid, a.fstrcname, a.fstrkhsx, a.fdblqp, a.FDBLQMYS, a.fdblM0, a.fdblM1,
           a.fdblM2, a.fdblM3, a.fdblM4, a.fdblOpening
      from cwgl_ar_ageing(Jzdate, sType, nullif(trim(coalesce(LoginDate, '')), '')::date) a
     where cwgl_ar_group(tjType, a.FSTRYWY, a.fstrkhsort, a.fstrkhsx, a.fstrcname) = coalesce(trim(sName), '')
     order by a.fstrcid;
$$ language sql stable;
alter function SP_Final_Rpt_ARDetail1 set jit = off;
