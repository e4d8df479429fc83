-- Profit analysis detail of one customer category (SortName): the job tickets finished in the
-- range whose customer has that category (cwgl_ticket_profit), by ticket.
create or replace function SP_Cwgl_Rpt_LrfxDetail2(STARTDATE varchar, ENDDATE varchar, SortName varchar)
returns table (fstrywy varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric,
               FDBLQT numeric, FDBLLR numeric, fdbl1 numeric, gzd varchar) as $$
    select p.FSTRYWY, p.FSTRCID, p.FSTRCNAME, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR, p.fdbl1, p.GZD
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     where p.fstr1 = trim(coalesce(SortName, ''))
     order by p.GZD;
$$ language sql stable set jit = off;
