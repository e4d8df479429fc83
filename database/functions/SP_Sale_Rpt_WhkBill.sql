-- The open bills at the end of JzDate: the delivery notes (on the "送货单" basis) or the sales
-- invoices (on the "销售发票" basis) of the open receivable items, so their open amounts are the ones
-- every receivables report reads. CSort keeps the customers of that class (the card's Fstr1), cid one
-- customer; with ViewsType "1" only the customers user ywy may see.
create or replace function SP_Sale_Rpt_WhkBill(ywy varchar, CSort varchar, ViewsType varchar, cid varchar, JzDate date)
returns table (DJH varchar, fstrsType varchar, fdatMakeDate timestamp(0), fstrCustomerID varchar, fstrCustomerName varchar,
               fdblBillMoney numeric, fdblwq numeric, fstrSalePerson varchar, fstrFkModeID varchar, fdatjsDate timestamp(0),
               fstrMakePerson varchar, fstrCheckPerson varchar, fdatCheckDate timestamp(0), fstr1 varchar, fstr2 varchar,
               fdbl1 numeric, fdbl2 numeric) as $$
    select i.*
      from cwgl_ar_open_items(cwgl_receipt_basis(), cid, coalesce(JzDate, current_date)) i
      left join Customer c on c.fstrCustomerID = i.fstrCustomerID
     where i.fstrsType in ('送货单', '销售发票')
       and (nullif(trim(coalesce(CSort, '')), '') is null or trim(coalesce(c.Fstr1, '')) = trim(CSort))
       and sale_customer_visible(i.fstrCustomerID, ywy, ViewsType)
     order by i.fdatMakeDate, i.DJH;
$$ language sql stable;
