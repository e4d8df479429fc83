-- The material needs of one job ticket for a requisition: one row per material line of the
-- ticket, with its part (fstrbj), whether the customer supplies it (fbitll) and the machine of
-- the part's printing row (fstrJt).
create or replace function SP_Scgl_GetGzdLlMat(GZD varchar)
returns table (gzd varchar, fstrProductID varchar, fstrProductName varchar, fstrProductStyle varchar,
               fstrproductUnit varchar, fdblQty numeric, fstrJt varchar, fbitll boolean, fstrdefine varchar,
               fstrbj varchar) as $$
    select d.GZD, trim(d.fstrProductID), d.fstrProductName, coalesce(d.fstrProductStyle, ''),
           d.fstrproductUnit, coalesce(d.fdblProductQuantity, 0),
           coalesce((select p.Fstrjt from WorkBillPGx p where p.GZD = d.GZD and p.fstrBj = d.Fstr2
                      order by p.fintOrder limit 1), ''),
           coalesce(d.fbitFw, 0) <> 0 or coalesce(d.Fstr1, '') = '客户来料',
           cast('' as varchar), coalesce(d.Fstr2, '')
      from WorkBillDetail d
     where d.GZD = SP_Scgl_GetGzdLlMat.GZD and trim(coalesce(d.fstrProductID, '')) <> ''
     order by d.fintOrder, d.fintID
$$ language sql stable;
