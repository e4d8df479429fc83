-- The open receivable items at the end of asof (the rows of cwgl_ar_open_items_of_bills): the
-- stored items of the basis made by then, the openings whatever their date, of customer cid
-- (every customer when empty). A plain SQL function: the reports plan it inside their own
-- statement and read the ageing index.
create or replace function cwgl_ar_open_items(sType varchar, cid varchar, asof date)
returns table (DJH varchar, fstrsType varchar, fdatMakeDate timestamp(0), fstrCustomerID varchar, fstrCustomerName varchar,
               fdblBillMoney numeric, fdblwq numeric, fstrSalePerson varchar, fstrFkModeID varchar, fdatjsDate timestamp(0),
               fstrMakePerson varchar, fstrCheckPerson varchar, fdatCheckDate timestamp(0), fstr1 varchar, fstr2 varchar,
               fdbl1 numeric, fdbl2 numeric) as $$
    select o.DJH::varchar, o.fstrsType::varchar, o.fdatMakeDate, o.fstrCustomerID::varchar, o.fstrCustomerName::varchar,
           o.fdblBillMoney, o.fdblwq, o.fstrSalePerson::varchar, o.fstrFkModeID::varchar, o.fdatjsDate,
           o.fstrMakePerson::varchar, o.fstrCheckPerson::varchar, o.fdatCheckDate, o.fstr1::varchar, o.fstr2::varchar,
           o.fdbl1, o.fdbl2
      from Cwgl_YskOpenItem o
     where o.fstrBasis = case when trim(coalesce(sType, '')) = '送货单' then '送货单' else '销售发票' end
       and (nullif(trim(coalesce(cid, '')), '') is null or o.fstrCustomerID = nullif(trim(coalesce(cid, '')), ''))
       and (o.fdatMakeDate < (coalesce(asof, current_date) + 1)::timestamp or o.fstrsType = '期初应收');
$$ language sql stable;
