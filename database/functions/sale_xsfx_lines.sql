-- The lines of the same bills: quantity and base money (line money times the bill's rate), with
-- the item, its category name (Psort of the printed item), the customer and the salesman.
create or replace function sale_xsfx_lines(kind varchar, startDate date, endDate date, uid varchar, viewstype varchar)
returns table (fstrproductid varchar, fstrproductname varchar, PsortName varchar, fstrcustomername varchar,
               fstrSalePerson varchar, sl numeric, je numeric) as $$
    with l as (
        select m.fstrCustomerID as cid, m.fstrCustomerName as cname, m.fstr2 as person, d.fstrProductID as pid,
               d.fstrProductName as pname, coalesce(d.fdblProductQuantity, 0) as sl,
               coalesce(d.fdblProductMoney, 0) * coalesce(nullif(m.fdblRMBHL, 0), 1) as je
          from SaleBillMaster m join SaleBillDetail d on d.ssd = m.SSD
         where kind = 'FP' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select m.fstrCustomerID, m.fstrCustomerName, m.fstr3, d.FstrproductId, d.fstrPrintName,
               coalesce(d.fstrPrintQuantity, 0), coalesce(d.fdblMoney, 0) * coalesce(nullif(m.fdblRMBHL, 0), 1)
          from OperationMaster m join OperationDetail d on d.YWD = m.YWD
         where kind = 'DD' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select m.fstrCustomerID, m.fstrCustomerName, m.fstrSalePerson, d.fstrProductID, d.fstrProductName,
               coalesce(d.fdblProductQuantity, 0), coalesce(d.fdblProductMoney, 0) * coalesce(nullif(m.fdblRMBHL, 0), 1)
          from OWarehouseMaster m join OWarehouseDetail d on d.CKD = m.CKD
         where kind = 'SH' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
    )
    select coalesce(l.pid, '')::varchar, coalesce(l.pname, '')::varchar, coalesce(s.PsortName, '')::varchar,
           coalesce(l.cname, '')::varchar, coalesce(l.person, '')::varchar, l.sl::numeric, l.je::numeric
      from l
      left join Base_CpName c on c.fstrCpid = l.pid
      left join Psort s on s.PsortId = c.fstrCpSortID
     where sale_customer_visible(l.cid, uid, viewstype);
$$ language sql stable;
