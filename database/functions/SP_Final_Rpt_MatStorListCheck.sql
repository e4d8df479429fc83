-- The inventory valuation at ENDDATE: the rows of the material stock list (SP_Stor_Rpt_MatStorList:
-- the stock ledger per material, size, custom item and warehouse at ENDDATE with the material's
-- names and units, rows with stock, below 0 too) with each row's value qmje and its price qmje / qmsl (null
-- without quantity). The stock and the value come from one pass over the ledger (Kcgl_StockAt),
-- without the days since the last issue that the stock list works out per row and this report
-- does not show. A plain SQL function without settings of its own: the list's statement plans it
-- inside, groups the ledger in its order from the index above and reads the first page through
-- a cursor before the rest.
create or replace function SP_Final_Rpt_MatStorListCheck(ipid varchar default '', ipsortid varchar default '',
                                                         ickid varchar default '', ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrproductname text, fstrproductstyle varchar, fstrDefine varchar, fstrOhid varchar,
               fstrOhName varchar, fstrUnit text, qmjs numeric, qmsl numeric, fstrProductUnit text, fdblprice numeric,
               qmje numeric) as $$
    select s.fstrProductID, p.fstrProductName::text, s.fstrProductStyle, s.fstrDefine, s.fstrOhID, s.fstrOhName,
           coalesce(nullif(s.fstrUnit, ''), p.fstrProductUnit)::text, s.fdblJs, s.fdblSl, p.fstrProductUnit::text,
           case when coalesce(s.fdblSl, 0) <> 0 then round(coalesce(s.fdblMoney, 0) / s.fdblSl, 6) end,
           round(coalesce(s.fdblMoney, 0), 2)
      from Kcgl_StockAt(ENDDATE, nullif(ipid, '')) s
      join Product p on p.fstrProductID = s.fstrProductID
     where (coalesce(ipsortid, '') = '' or p.fstrParentProduct like ipsortid || '%')
       and (coalesce(ickid, '') = '' or s.fstrOhID = ickid)
       and (s.fdblSl <> 0 or s.fdblJs <> 0)
     order by s.fstrProductID, s.fstrProductStyle, s.fstrDefine, s.fstrOhID;
$$ language sql stable;
