-- Profit statistics by customer (sName: one customer's code, empty for all).
create or replace function SP_Cwgl_Rpt_LrtjDetail1(STARTDATE varchar, ENDDATE varchar, sName varchar default '')
returns table (FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric,
               fdbltz numeric, FDBLLR numeric, fdbl1 numeric) as $$
    select p.FSTRCID, max(p.FSTRCNAME)::varchar, sum(p.FDBLMONEY), sum(p.FDBLCL), sum(p.FDBLFW), sum(p.FDBLQT),
           sum(p.fdbltz), sum(p.FDBLLR), cwgl_profit_rate(sum(p.FDBLLR), sum(p.FDBLMONEY))
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     where coalesce(trim(sName), '') = '' or p.FSTRCID = trim(sName)
     group by p.FSTRCID
     order by p.FSTRCID;
$$ language sql stable set jit = off;
