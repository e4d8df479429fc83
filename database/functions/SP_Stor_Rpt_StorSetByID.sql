-- The material picker: the stock of one material at a date per size, warehouse and custom
-- item, rows without stock included (a size just registered shows at once).
create or replace function SP_Stor_Rpt_StorSetByID(CURRDATE timestamp, PID varchar)
returns table (fstrproductstyle varchar, fstrohname varchar, fstrOhid varchar, fstrdefine varchar,
               fstrShowUnit text, Fdbljs numeric, fdblsl numeric) as $$
    select l.fstrproductstyle, l.fstrOhName, l.fstrOhid, l.fstrdefine, l.fstrunit, l.qmjs, l.qmsl
      from Kcgl_StockList(CURRDATE, PID) l
     order by l.fstrproductstyle, l.fstrOhid, l.fstrdefine
$$ language sql stable;
