-- One row per customer, item and size with finished-goods stock: the opening stock and the
-- movements; qmjs the quantity, fdbl1 the days since the newest inbound row.
create view Stor_Product_View as
with g as (
    select h.fstrCustomerID as cu, h.fstrProductID as it, h.fstrProductStyle as st
      from Kcgl_CPStockBalance h where h.fdblSl <> 0
    union
    select trim(coalesce(i.fstrCustomerid, '')), trim(i.fstrProductID), coalesce(trim(i.fstrproductstyle), '')
      from CpStockInit i where coalesce(i.Fdblqcsl, 0) <> 0 and trim(coalesce(i.fstrProductID, '')) <> ''
)
select s.customer as fstrCustomerID, coalesce(c.fstrCustomerName, '') as fstrCustomerName,
       s.item as fstrproductid, coalesce(p.fstrCpName, a.fstrCpName, s.name, '') as fstrproductNAME,
       s.style as fstrproductstyle, coalesce(p.fstrCpUnit, a.fstrCpUnit, s.unit, '') as fstrProductUnit, s.qmjs as qmjs,
       cast(julianday(date('now', 'localtime')) - julianday(date(s.lastin)) as integer) as fdbl1
  from (select u.customer, u.item, u.style, max(u.name) as name, max(u.unit) as unit, sum(u.qty) as qmjs,
               max(u.lastin) as lastin
          from (select g.cu as customer, g.it as item, g.st as style, coalesce(i.Fdblqcsl, 0) as qty,
                       i.fstrproductname as name, i.fstrProductunit as unit,
                       case when coalesce(i.Fdblqcsl, 0) > 0 then coalesce(i.fdatPdDate, '1900-01-01 00:00:00') end as lastin
                  from g
                  cross join CpStockInit i on trim(i.fstrProductID) = +g.it and trim(coalesce(i.fstrCustomerid, '')) = g.cu
                                    and coalesce(trim(i.fstrproductstyle), '') = g.st
                union all
                select b.fstrCustomerID, b.fstrProductID, b.fstrProductStyle, b.fdblSl, null, null, b.fdatLastIn
                  from g
                  cross join Kcgl_CPStockBalance b on b.fstrCustomerID = g.cu and b.fstrProductID = g.it and b.fstrProductStyle = g.st) u
         group by u.customer, u.item, u.style) s
  left join Customer c on c.fstrCustomerID = s.customer
  left join Base_CpName p on p.fstrCpid = s.item
  left join Base_CpName1 a on a.fstrCpid = s.item
 where s.qmjs <> 0;
