-- The simple edition's stock queries (see ../postgres/0060_stock_queries.sql for the server's):
-- the material and the finished-goods stock as they stand, over the stock ledger.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per material, size, custom item and warehouse with stock: the count in the row's own
-- unit (fstrBatch), the quantity in the material unit, the category name and code, and fdbl1,
-- the whole days the stock has been kept, from the row's newest inbound movement (or its
-- opening row) to today.
create view Stor_Mat_View as
select s.fstrProductID as fstrProductID, p.fstrProductName as fstrProductName,
       s.fstrProductStyle as fstrproductstyle, s.fstrDefine as fstrdefine, s.fstrOhID as fstrOhid,
       s.fstrOhName as fstrOhName, s.fstrBatch as fstrBatch, p.fstrProductUnit as fstrProductUnit,
       p.fstrparentproductname as fstrPPname, p.fstrParentProduct as fstrPPid, s.qmjs as qmjs, s.qmsl as qmsl,
       cast(julianday(date('now', 'localtime')) - julianday(date(s.lastin)) as integer) as fdbl1
  from (select v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID, max(v.fstrOhName) as fstrOhName,
               coalesce(max(nullif(v.fstrUnit, '')), '') as fstrBatch, sum(v.fdblJs) as qmjs, sum(v.fdblSl) as qmsl,
               max(case when v.fdblSl > 0 or v.fstrBillType = 'QC' then v.fdatDate end) as lastin
          from Kcgl_StockLedger_View v
         group by v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID) s
  join Product p on p.fstrProductID = s.fstrProductID
 where s.qmsl > 0 or s.qmjs > 0;

-- One row per customer, item and size with finished-goods stock: the opening stock and the
-- movements; qmjs the quantity, fdbl1 the days since the newest inbound row.
create view Stor_Product_View as
select s.customer as fstrCustomerID, coalesce(c.fstrCustomerName, '') as fstrCustomerName,
       s.item as fstrproductid, coalesce(p.fstrCpName, s.name, '') as fstrproductNAME,
       s.style as fstrproductstyle, coalesce(p.fstrCpUnit, s.unit, '') as fstrProductUnit, s.qmjs as qmjs,
       cast(julianday(date('now', 'localtime')) - julianday(date(s.lastin)) as integer) as fdbl1
  from (select u.customer, u.item, u.style, max(u.name) as name, max(u.unit) as unit, sum(u.qty) as qmjs,
               max(case when u.qty > 0 then u.at end) as lastin
          from (select trim(coalesce(i.fstrCustomerid, '')) as customer, trim(i.fstrProductID) as item,
                       coalesce(trim(i.fstrproductstyle), '') as style, coalesce(i.Fdblqcsl, 0) as qty,
                       i.fstrproductname as name, i.fstrProductunit as unit,
                       coalesce(i.fdatPdDate, '1900-01-01 00:00:00') as at
                  from CpStockInit i
                 where trim(coalesce(i.fstrProductID, '')) <> ''
                union all
                select trim(coalesce(k.fstrCustomerID, '')), trim(k.fstrProductID), coalesce(trim(k.fstrProductStyle), ''),
                       coalesce(k.fdblSl, 0), null, null, k.fdatDate
                  from Kcgl_CalcCPKc k
                 where trim(coalesce(k.fstrProductID, '')) <> '') u
         group by u.customer, u.item, u.style) s
  left join Customer c on c.fstrCustomerID = s.customer
  left join Base_CpName p on p.fstrCpid = s.item
 where s.qmjs <> 0;
