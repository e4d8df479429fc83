-- Profit analysis detail of one salesman (ywyName): the job tickets finished in the range
-- of that salesman (cwgl_ticket_profit), by ticket.
create or replace function SP_Cwgl_Rpt_LrfxDetail3(STARTDATE varchar, ENDDATE varchar, ywyName varchar)
returns table (fstr1 varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric,
               FDBLQT numeric, FDBLLR numeric, fdbl1 numeric, gzd varchar) as $$
    select p.fstr1, p.FSTRCID, p.FSTRCNAME, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR, p.fdbl1, p.GZD
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     where p.FSTRYWY = trim(coalesce(ywyName, ''))
     order by p.GZD;
$$ language sql stable set jit = off;
