-- Gross profit list: one row per job ticket finished in the range (cwgl_ticket_profit), with its
-- salesman, customer, money, costs and profit, by salesman and ticket.
create or replace function SP_Cwgl_GrossProfit(STARTDATE varchar, ENDDATE varchar)
returns table (FSTRYWY varchar, gzd varchar, FSTRCID varchar, FSTRCNAME varchar, FDBLMONEY numeric, FDBLCL numeric,
               FDBLFW numeric, FDBLQT numeric, FDBLLR numeric, fdbl1 numeric) as $$
    select p.FSTRYWY, p.GZD, p.FSTRCID, p.FSTRCNAME, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR, p.fdbl1
      from cwgl_ticket_profit(STARTDATE, ENDDATE) p
     order by p.FSTRYWY, p.GZD;
$$ language sql stable set jit = off;
