-- The stock that requisitions can issue, with the part of the job ticket a custom item names.
create or replace function SP_Stor_Rpt_DrawMatStorList()
returns table (fstrproductid varchar, fstrproductNAME text, fstrProductUnit text, fstrproductstyle varchar,
               fstrunit text, fstrPPname text, fstrOhid varchar, fstrOhName varchar, fstrdefine varchar,
               fstrbj text, qmjs numeric, qmsl numeric) as $$
    select l.fstrproductid, l.fstrproductname, l.fstrProductUnit, l.fstrproductstyle, l.fstrunit, l.fstrPPname,
           l.fstrOhid, l.fstrOhName, l.fstrdefine,
           coalesce((select cast(d.Fstr2 as text) from WorkBillDetail d
                      where l.fstrdefine <> '' and d.GZD = l.fstrdefine and trim(d.fstrProductID) = l.fstrproductid
                      order by d.fintOrder limit 1), ''),
           l.qmjs, l.qmsl
      from Kcgl_StockList(localtimestamp, null) l
     where l.qmsl > 0 or l.qmjs > 0
     order by l.fstrproductid, l.fstrproductstyle
$$ language sql stable;
