-- The material needs of job tickets that purchase orders can take: per ticket, material and size,
-- the ticket's material rows and the post-press rows that name a material, leaving out rows marked
-- dealt with (fbitShow); tickets made between the two days (both included) when given. A need is lowered by what the audited purchase order lines made for it already count
-- (fdbl5, the counted quantity the plan's push writes, on lines naming the ticket in FstrsrcID,
-- the material and the size; the size compared trimmed, "。" read as "."), and left out once they
-- count all of it. fstr1 is the material's usual supplier, whose name is fstrSupplyName.
create or replace function SP_Scgl_GetGzdOrderMat(startdate timestamp default null, enddate timestamp default null)
returns table (fstrProductid varchar, fstrProductName varchar, fstrProductStyle varchar, fstrProductunit varchar,
               fdblQty numeric, fdblKc numeric, fstr1 varchar, fstrSupplyName varchar, fstr2 varchar,
               fdatjhdate timestamp, i integer, fstrDefine varchar, fstrorder varchar) as $$
    select n.pid, n.pname, n.style, n.unit, n.qty - coalesce(c.covered, 0),
           coalesce((select sum(v.fdblJs) from Kcgl_StockLedger_View v
                      where v.fstrProductID = n.pid and v.fstrProductStyle = n.style), 0),
           cast(coalesce(p.FstrCgSupplyId, '') as varchar), cast(coalesce(p.FstrCgSupplyName, '') as varchar),
           n.gzd, n.jhdate,
           cast(row_number() over (order by n.gzd, n.pid, n.style) as integer), cast('' as varchar), n.manual
      from (select r.pid, max(r.pname) as pname, r.style, max(r.unit) as unit, sum(r.qty) as qty,
                   w.GZD as gzd, max(w.fdatFinishDate) as jhdate, max(coalesce(w.fstrManualID, '')) as manual
              from (select d.GZD, cast(trim(d.fstrProductID) as varchar) as pid, d.fstrProductName as pname,
                           cast(coalesce(d.fstrProductStyle, '') as varchar) as style, d.fstrproductUnit as unit,
                           coalesce(d.fdblProductQuantity, 0) as qty
                      from WorkBillDetail d
                     where trim(coalesce(d.fstrProductID, '')) <> '' and coalesce(d.fbitShow, 0) = 0
                    union all
                    select g.GZD, cast(trim(g.fstrProductId) as varchar), g.fstrProductName,
                           cast(coalesce(g.fstrProductStyle, '') as varchar), g.fstrproductUnit,
                           coalesce(g.fdblProductQuantity, 0)
                      from WorkbillGx g
                     where trim(coalesce(g.fstrProductId, '')) <> '' and coalesce(g.fbitShow, 0) = 0) r
              join WorkBillMaster w on w.GZD = r.GZD
             where (startdate is null or w.fdatMakeDate >= cast(startdate as date))
               and (enddate is null or w.fdatMakeDate < cast(enddate as date) + 1)
             group by w.GZD, r.pid, r.style) n
      left join (select trim(o.FstrsrcID) as gzd, trim(o.fstrProductID) as pid,
                        replace(trim(coalesce(o.fstrProductStyle, '')), '。', '.') as style,
                        sum(coalesce(o.fdbl5, 0)) as covered
                   from StockOrderDetail o
                   join StockOrderMaster om on om.SOD = o.SOD
                  where coalesce(om.fbitIsCheck, 0) <> 0 and trim(coalesce(o.FstrsrcID, '')) <> ''
                  group by 1, 2, 3) c
             on c.gzd = trim(n.gzd) and c.pid = n.pid and c.style = replace(trim(n.style), '。', '.')
      left join Product p on p.fstrProductID = n.pid
     where c.covered is null or n.qty > c.covered
     order by n.gzd, n.pid, n.style
$$ language sql stable;
