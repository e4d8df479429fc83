-- The book stock of one warehouse at the end of a day, as a count loads it: one row per
-- material, size and custom item whose quantity or count is not 0, with the unit of the stock
-- row (fstrBatch), the material's base unit and its gram weight (fdblkz).
create or replace function SP_Stor_Rpt_GetMatStorListByPd(CURDATE timestamp, ckid varchar)
returns table (fstrproductid varchar, fstrproductname varchar, fstrProductstyle varchar, fstrdefine varchar,
               fstrBatch varchar, fstrProductUnit varchar, qmjs numeric, qmsl numeric, fdblkz numeric) as $$
    select s.fstrProductID, cast(p.fstrProductName as varchar), s.fstrProductStyle, s.fstrDefine,
           cast(coalesce(nullif(s.fstrUnit, ''), p.fstrProductUnit) as varchar), cast(p.fstrProductUnit as varchar),
           s.fdblJs, s.fdblSl, coalesce(p.fdblXs, 0)
      from Kcgl_StockAt(CURDATE, null) s
      join Product p on p.fstrProductID = s.fstrProductID
     where s.fstrOhID = coalesce(trim(ckid), '')
       and (s.fdblSl <> 0 or s.fdblJs <> 0)
     order by s.fstrProductID, s.fstrProductStyle, s.fstrDefine
$$ language sql stable;
