-- One row per job ticket finished in the range: the one range of cwgl_ticket_profit_ranges.
create or replace function cwgl_ticket_profit(startdate varchar, enddate varchar)
returns table (GZD varchar, FSTRCID varchar, FSTRCNAME varchar, fstr1 varchar, FSTRYWY varchar, FSTRSX varchar,
               fdatDat timestamp, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLSTAFF numeric,
               FDBLFEE numeric, FDBLQT numeric, fdbltz numeric, FDBLLR numeric, fdbl1 numeric, fdbl2 numeric,
               fdbl3 numeric) as $$
    select p.GZD, p.FSTRCID, p.FSTRCNAME, p.fstr1, p.FSTRYWY, p.FSTRSX, p.fdatDat, p.FDBLMONEY, p.FDBLCL, p.FDBLFW,
           p.FDBLSTAFF, p.FDBLFEE, p.FDBLQT, p.fdbltz, p.FDBLLR, p.fdbl1, p.fdbl2, p.fdbl3
      from cwgl_ticket_profit_ranges(array[startdate], array[enddate]) p;
$$ language sql stable set jit = off;
