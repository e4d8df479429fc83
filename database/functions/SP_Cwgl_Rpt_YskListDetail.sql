-- The customers of one group of a statistics summary (CNAME the group value under tjType).
create or replace function SP_Cwgl_Rpt_YskListDetail(STARTDATE varchar, ENDDATE varchar, CNAME varchar, JZRQ varchar,
                                                     sType varchar, tjType varchar)
returns table (FSTRSORT varchar, FSTRYWY varchar, FSTRCID varchar, FSTRCNAME varchar, FSTRSX varchar,
               FDBLCQCYS numeric, FDBLCQCYKP numeric, FDBLCBQXS numeric, FDBLCBQTH numeric, FDBLCBQKP numeric,
               FDBLCBQSK numeric, FDBLCBQTK numeric, FDBLCBQTZ numeric, FDBLCBQFPTZ numeric, FDBLCQMYS numeric,
               FDBLCQMWKP numeric) as $$
    select r.*
      from cwgl_ar_statistics(STARTDATE, ENDDATE, sType) r
     where cwgl_ar_group(tjType, r.FSTRYWY, r.FSTRSORT, r.FSTRSX, r.FSTRCNAME) = coalesce(trim(CNAME), '')
     order by r.FSTRCID;
$$ language sql stable;
alter function SP_Cwgl_Rpt_YskListDetail set jit = off;
