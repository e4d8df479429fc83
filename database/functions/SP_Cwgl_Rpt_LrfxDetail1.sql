-- The tickets of one customer, category, salesman or property.
create or replace function SP_Cwgl_Rpt_LrfxDetail1(STARTDATE varchar, ENDDATE varchar, cid varchar)
returns table (FSTRYWY varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric,
               FDBLQT numeric, FDBLLR numeric, fdbl1 numeric, gzd varchar) as $$
    select p.FSTRYWY, p.FSTRCID, p.FSTRCNAME, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR, p.fdbl1, p.GZD
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     where p.FSTRCID = trim(coalesce(cid, ''))
     order by p.GZD;
$$ language sql stable set jit = off;
