-- The stock list with names and units: one row per material, size, custom item and warehouse,
-- the unit of the stock row or else the material base unit.
create or replace function Kcgl_StockList(p_date timestamp, p_pid varchar default null)
returns table (fstrproductid varchar, fstrproductname text, fstrProductUnit text, fstrPPname text,
               fstrParentProduct text, fstrproductstyle varchar, fstrdefine varchar, fstrOhid varchar,
               fstrOhName varchar, fstrunit text, qmjs numeric, qmsl numeric) as $$
    select s.fstrProductID, p.fstrProductName, p.fstrProductUnit, p.fstrparentproductname, p.fstrParentProduct,
           s.fstrProductStyle, s.fstrDefine, s.fstrOhID, s.fstrOhName,
           coalesce(nullif(s.fstrUnit, ''), p.fstrProductUnit), s.fdblJs, s.fdblSl
      from Kcgl_StockAt(p_date, p_pid) s
      join Product p on p.fstrProductID = s.fstrProductID
$$ language sql stable;
