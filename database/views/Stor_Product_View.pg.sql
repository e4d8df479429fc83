-- One row per customer, item and size whose finished-goods stock is not 0, summed from the opening
-- stock (CpStockInit) and the movements (Kcgl_CalcCPKc); names from Base_CpName, else the general
-- catalogue Base_CpName1, else the opening row's, and Customer; qmjs the quantity, fdbl1 the days
-- since the newest inbound row.
create view Stor_Product_View as
select s.customer as fstrCustomerID, coalesce(c.fstrCustomerName, '') as fstrCustomerName,
       s.item as fstrproductid, coalesce(p.fstrCpName, a.fstrCpName, s.name, '') as fstrproductNAME,
       s.style as fstrproductstyle, coalesce(p.fstrCpUnit, a.fstrCpUnit, s.unit, '') as fstrProductUnit, s.qmjs as qmjs,
       current_date - cast(s.lastin as date) as fdbl1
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
  left join Base_CpName1 a on a.fstrCpid = s.item
 where s.qmjs <> 0;
