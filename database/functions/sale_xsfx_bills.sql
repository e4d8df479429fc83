-- The sales statistics' bills, a delivery note's paid amount read from its stored
-- figures: the receipts' part, and the invoices' part on the "销售发票" basis.
create or replace function sale_xsfx_bills(kind varchar, startDate date, endDate date, uid varchar, viewstype varchar)
returns table (fstrBillNo varchar, fstrcustomerid varchar, fstrcustomername varchar, customerSortName varchar,
               fstrSalePerson varchar, je1 numeric, je2 numeric) as $$
    with b as (
        select m.SSD as no, m.fstrCustomerID as cid, m.fstrCustomerName as cname, m.fstr2 as person,
               coalesce(m.fdblBillMoney, 0) as je1, coalesce(m.fdblSkMoney, 0) as je2
          from SaleBillMaster m
         where kind = 'FP' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select m.YWD, m.fstrCustomerID, m.fstrCustomerName, m.fstr3, coalesce(m.fdblBillMoney, 0),
               coalesce((select sum(case when coalesce(d.fstrPrintQuantity, 0) = 0 then 0
                                         else coalesce(d.fdblMoney, 0) * coalesce(nullif(m.fdblRMBHL, 0), 1)
                                              * greatest(0, least(coalesce(d.fdblsendSl, 0), d.fstrPrintQuantity))
                                              / d.fstrPrintQuantity end)
                           from OperationDetail d where d.YWD = m.YWD), 0)
          from OperationMaster m
         where kind = 'DD' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select n.CKD, n.fstrCustomerID, n.fstrCustomerName, n.fstrSalePerson, coalesce(n.fdblBillMoney, 0),
               coalesce(p.fdblReceipts, 0)
               + case when (select cwgl_receipt_basis()) = '销售发票' then coalesce(p.fdblInvoices, 0) else 0 end
          from OWarehouseMaster n
          left join Sale_NotePaidFigures p on p.CKD = n.CKD
         where kind = 'SH' and coalesce(n.fbitIsCheck, 0) <> 0
           and n.fdatMakeDate >= startDate and n.fdatMakeDate < endDate + 1),
    customers as materialized (
        select c.cid, sale_customer_visible(c.cid, uid, viewstype) as visible
          from (select distinct b.cid from b where b.cid is not null) c)
    select b.no::varchar, coalesce(b.cid, '')::varchar, coalesce(b.cname, '')::varchar,
           coalesce(s.CustomerSortName, k.fstrCustomerParentID, '')::varchar, coalesce(b.person, '')::varchar,
           b.je1::numeric, round(b.je2, 2)::numeric
      from b
      left join customers c on c.cid = b.cid
      left join Customer k on k.fstrCustomerID = b.cid
      left join CustomerSort s on s.CustomerSortID = k.fstrCustomerParentID
     where coalesce(c.visible, sale_customer_visible(b.cid, uid, viewstype));
$$ language sql stable;
