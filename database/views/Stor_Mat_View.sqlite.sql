-- The stock as it stands per material, size, custom item and warehouse: the opening rows plus the
-- balances (Kcgl_StockBalance), fdbl1 the days since the newest inbound row. The sums are rounded
-- to 6 decimals before the test, so opening rows and movements that cancel leave no row of a
-- binary remainder.
create view Stor_Mat_View as
select s.fstrProductID as fstrProductID, p.fstrProductName as fstrProductName,
       s.fstrProductStyle as fstrproductstyle, s.fstrDefine as fstrdefine, s.fstrOhID as fstrOhid,
       s.fstrOhName as fstrOhName, s.fstrBatch as fstrBatch, p.fstrProductUnit as fstrProductUnit,
       p.fstrparentproductname as fstrPPname, p.fstrParentProduct as fstrPPid, s.qmjs as qmjs, s.qmsl as qmsl,
       cast(julianday(date('now', 'localtime')) - julianday(date(s.lastin)) as integer) as fdbl1
  from (select v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID, max(v.fstrOhName) as fstrOhName,
               coalesce(max(nullif(v.fstrUnit, '')), '') as fstrBatch, sum(v.js) as qmjs, sum(v.sl) as qmsl,
               max(v.lastin) as lastin
          from (select i.FSTRPRODUCTID as fstrProductID, coalesce(i.fstrproductstyle, '') as fstrProductStyle,
                       coalesce(i.fstr1, '') as fstrDefine, coalesce(i.fstrOhID, '') as fstrOhID, i.fstrohname as fstrOhName,
                       i.fstrBatch as fstrUnit, coalesce(i.fdblQcsl, 0) as sl, coalesce(i.Fdbljs, i.fdblQcsl, 0) as js,
                       coalesce(i.fdatPdDate, '1900-01-01 00:00:00') as lastin
                  from StockInit i
                union all
                select b.fstrProductID, b.fstrProductStyle, b.fstrDefine, b.fstrOhID, b.fstrOhName, null, b.fdblSl, b.fdblJs,
                       b.fdatLastIn
                  from Kcgl_StockBalance b) v
         group by v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID) s
  join Product p on p.fstrProductID = s.fstrProductID
 where round(s.qmsl, 6) <> 0 or round(s.qmjs, 6) <> 0;
