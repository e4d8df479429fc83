-- The open receivable items (stored in Cwgl_YskOpenItem): an invoice's salesman is its fstr2; a
-- receipt's item is its unused advance plus what it wrote off items of the other basis
-- (cwgl_ysk_unapplied), both as money not yet applied.
create or replace function cwgl_ar_open_items_of_bills(sType varchar, cid varchar, asof date)
returns table (DJH varchar, fstrsType varchar, fdatMakeDate timestamp(0), fstrCustomerID varchar, fstrCustomerName varchar,
               fdblBillMoney numeric, fdblwq numeric, fstrSalePerson varchar, fstrFkModeID varchar, fdatjsDate timestamp(0),
               fstrMakePerson varchar, fstrCheckPerson varchar, fdatCheckDate timestamp(0), fstr1 varchar, fstr2 varchar,
               fdbl1 numeric, fdbl2 numeric) as $$
    select ''::varchar, '期初应收'::varchar, cwgl_opening_date_ysk(), c.fstrCustomerID::varchar, c.fstrCustomerName::varchar,
           x.v, x.v, null::varchar, null::varchar, cwgl_opening_date_ysk(), null::varchar, null::varchar, null::timestamp(0),
           null::varchar, null::varchar, null::numeric, null::numeric
      from CustomerINIT c
     cross join lateral (select (case when trim(coalesce(sType, '')) = '送货单' then coalesce(c.fdblbalancewai, 0)
                                      else coalesce(c.Fdbl1, 0) end)::numeric as v) x
     where (nullif(trim(coalesce(cid, '')), '') is null or c.fstrCustomerID = nullif(trim(coalesce(cid, '')), '')) and x.v <> 0
    union all
    select o.CKD::varchar, '送货单'::varchar, o.fdatMakeDate, o.fstrCustomerID::varchar, o.fstrCustomerName::varchar,
           o.fdblBillMoney::numeric, coalesce(o.fdblwq2, 0)::numeric, o.fstrSalePerson::varchar, o.fstrFkModeid::varchar,
           o.fdatJsdate, o.fstrMakePerson::varchar, o.fstrCheckPerson::varchar, o.fdatCheckDate, o.fstr1::varchar,
           o.fstr2::varchar, o.fdbl1::numeric, o.fdbl2::numeric
      from OWarehouseMaster o
     where trim(coalesce(sType, '')) = '送货单'
       and (nullif(trim(coalesce(cid, '')), '') is null or o.fstrCustomerID = nullif(trim(coalesce(cid, '')), ''))
       and coalesce(o.fbitIsCheck, 0) <> 0 and coalesce(o.fdblwq2, 0) <> 0
       and o.fdatMakeDate < (coalesce(asof, current_date) + 1)::timestamp
    union all
    select r.ROW::varchar, '退货单'::varchar, r.fdatMakeDate, r.fstrCustomerID::varchar, r.fstrCustomerName::varchar,
           r.fdblBillMoney::numeric, coalesce(r.fdblwq2, 0)::numeric, r.fstrSalePerson::varchar, r.fstrFkModeid::varchar,
           r.fdatJsdate, r.fstrMakePerson::varchar, r.fstrCheckPerson::varchar, r.fdatCheckDate, r.fstr1::varchar,
           null::varchar, r.fdbl1::numeric, r.fdbl2::numeric
      from ReOWarehouseMaster r
     where trim(coalesce(sType, '')) = '送货单'
       and (nullif(trim(coalesce(cid, '')), '') is null or r.fstrCustomerID = nullif(trim(coalesce(cid, '')), ''))
       and coalesce(r.fbitIsCheck, 0) <> 0 and coalesce(r.fdblwq2, 0) <> 0
       and r.fdatMakeDate < (coalesce(asof, current_date) + 1)::timestamp
    union all
    select s.SSD::varchar, '销售发票'::varchar, s.fdatMakeDate, s.fstrCustomerID::varchar, s.fstrCustomerName::varchar,
           s.fdblBillMoney::numeric, (coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0))::numeric,
           s.fstr2::varchar, s.fstrFkModeid::varchar, s.fdatjsDate, s.fstrMakePerson::varchar,
           s.fstrCheckPerson::varchar, s.fdatCheckDate, s.fstr1::varchar, s.fstr2::varchar, s.fdbl1::numeric, s.fdbl2::numeric
      from SaleBillMaster s
     where trim(coalesce(sType, '')) <> '送货单'
       and (nullif(trim(coalesce(cid, '')), '') is null or s.fstrCustomerID = nullif(trim(coalesce(cid, '')), ''))
       and coalesce(s.fbitIsCheck, 0) <> 0 and coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0) <> 0
       and s.fdatMakeDate < (coalesce(asof, current_date) + 1)::timestamp
    union all
    select k.SKD::varchar, '收款单'::varchar, k.fdatMakeDate, k.fstrCustomerID::varchar, k.fstrCustomerName::varchar,
           k.fdblBillMoney::numeric, u.v, null::varchar, null::varchar, k.fdatMakeDate,
           k.fstrMakePerson::varchar, k.fstrCheckPerson::varchar, k.fdatCheckDate, k.fstr1::varchar, k.fstr2::varchar,
           k.fdbl1::numeric, k.fdbl2::numeric
      from SaleSettleMaster k
     cross join lateral (select (-(case when coalesce(k.fbitFk, 0) <> 0 then coalesce(k.fdbl4, 0) else 0 end)
                                 - cwgl_ysk_unapplied(k.SKD, k.fstrBasis, sType))::numeric as v) u
     where (nullif(trim(coalesce(cid, '')), '') is null or k.fstrCustomerID = nullif(trim(coalesce(cid, '')), ''))
       and coalesce(k.fbitIsCheck, 0) <> 0 and u.v <> 0
       and k.fdatMakeDate < (coalesce(asof, current_date) + 1)::timestamp
    union all
    select a.TJD::varchar, '调整单'::varchar, a.fdatMakeDate, a.fstrID::varchar, a.fstrName::varchar,
           a.fdblBILLMoney::numeric, coalesce(a.fdblBILLMoney, 0)::numeric, null::varchar, null::varchar, a.fdatMakeDate,
           a.fstrMakePerSon::varchar, a.fstrCheckPerson::varchar, a.fdatCheckDate, null::varchar, null::varchar,
           null::numeric, null::numeric
      from YsYfAdjust a
     where (nullif(trim(coalesce(cid, '')), '') is null or a.fstrID = nullif(trim(coalesce(cid, '')), ''))
       and coalesce(a.fbitIsCheck, 0) <> 0 and trim(a.fstrBillType) = '应收款' and coalesce(a.fdblBILLMoney, 0) <> 0
       and a.fdatMakeDate < (coalesce(asof, current_date) + 1)::timestamp;
$$ language sql stable;
