-- By printed item: one row per ticket line, the profit what the line keeps of its ticket's.
create or replace function SP_Cwgl_Rpt_LrtjDetail5(STARTDATE varchar, ENDDATE varchar)
returns table (FSTRPRODUCTID varchar, FSTRPRODUCTNAME varchar, fstrProductStyle varchar, fdblProductQuantity numeric,
               fstrproductUnit varchar, fdblProductPrice numeric, fstrCustomerName varchar, FdblProductMoney numeric,
               FDBLCL numeric, FDBLFW numeric, FDBLQT numeric, FDBLLR numeric, fdbl1 numeric, GZD varchar) as $$
    select l.FSTRPRODUCTID, l.FSTRPRODUCTNAME, l.fstrProductStyle, l.fdblProductQuantity, l.fstrproductUnit,
           l.fdblProductPrice, l.fstrCustomerName, l.FdblProductMoney, l.FDBLCL, l.FDBLFW, l.FDBLQT, l.FDBLLR,
           cwgl_profit_rate(l.FDBLLR, l.FdblProductMoney), l.GZD
      from cwgl_ticket_line_profit(STARTDATE, ENDDATE) l
     order by l.FSTRPRODUCTID, l.GZD, l.fintOrder;
$$ language sql stable set jit = off;
