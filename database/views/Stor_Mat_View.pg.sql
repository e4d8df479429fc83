-- The stock as it stands per material, size, custom item and warehouse, from the stock ledger
-- (fdbl1 the days since the newest inbound or opening row); the same rows as the simple edition's.
create or replace view Stor_Mat_View as
select s.fstrProductID as fstrProductID, p.fstrProductName as fstrProductName,
       s.fstrProductStyle as fstrproductstyle, s.fstrDefine as fstrdefine, s.fstrOhID as fstrOhid,
       s.fstrOhName as fstrOhName, s.fstrBatch as fstrBatch, p.fstrProductUnit as fstrProductUnit,
       p.fstrparentproductname as fstrPPname, p.fstrParentProduct as fstrPPid, s.qmjs as qmjs, s.qmsl as qmsl,
       current_date - cast(s.lastin as date) as fdbl1
  from (select v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID, max(v.fstrOhName) as fstrOhName,
               coalesce(max(nullif(v.fstrUnit, '')), '') as fstrBatch, sum(v.fdblJs) as qmjs, sum(v.fdblSl) as qmsl,
               max(case when v.fdblSl > 0 or v.fstrBillType = 'QC' then v.fdatDate end) as lastin
          from Kcgl_StockLedger_View v
         group by v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID) s
  join Product p on p.fstrProductID = s.fstrProductID
 where s.qmsl <> 0 or s.qmjs <> 0;
