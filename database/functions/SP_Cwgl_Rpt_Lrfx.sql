-- The actual cost analysis and the gross profit: the tickets as they are.
create or replace function SP_Cwgl_Rpt_Lrfx(STARTDATE varchar, ENDDATE varchar)
returns table (fstr1 varchar, FSTRYWY varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric,
               FDBLFW numeric, FDBLQT numeric, FDBLLR numeric, fdbl1 numeric, gzd varchar, fdbl2 numeric, fdbl3 numeric,
               fdatDat timestamp) as $$
    select p.fstr1, p.FSTRYWY, p.FSTRCID, p.FSTRCNAME, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR, p.fdbl1,
           p.GZD, p.fdbl2, p.fdbl3, p.fdatDat
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     order by p.GZD;
$$ language sql stable set jit = off;
