-- The open payable items (stored in Cwgl_YfkOpenItem): a payment's item is its unused advance plus
-- what it wrote off items of the other basis (cwgl_yfk_unapplied), both as money not yet applied.
-- A purchase return naming no receipt is open for its whole amount, one naming its receipt for
-- what it could not take off the receipt (fdblwq2, read through the row's json: older migrations
-- make this function before the column is there).
create or replace function cwgl_yfk_open_items(stype varchar, sid varchar default '')
returns table (DJH varchar, fstrsType varchar, fdatMakeDate timestamp, fstrSupplyID varchar, fstrSupplyName varchar,
               fdblBillMoney numeric, fdblwq numeric, fstrFkModeID varchar, fdatjsDate timestamp,
               fstrMakePerson varchar, fstrCheckPerson varchar, fdatCheckDate timestamp) as $$
    select m.RKD::varchar, (case when trim(coalesce(m.fstr4, '')) = '发外入库' then '发外入库' else '采购入库' end)::varchar,
           m.fdatMakeDate::timestamp, trim(m.fstrSupplyID)::varchar, m.fstrSupplyName::varchar, m.fdblBillMoney::numeric,
           round(coalesce(m.fdblwqJE1, 0), 4), m.fstrFkMode::varchar, coalesce(m.fdatJsdate, m.fdatMakeDate)::timestamp,
           m.fstrMakePerson::varchar, m.fstrCheckPerson::varchar, m.fdatCheckDate::timestamp
      from IWarehouseMaster m
     where trim(coalesce(stype, '')) <> '采购发票' and coalesce(m.fbitIsCheck, 0) <> 0
       and round(coalesce(m.fdblwqJE1, 0), 2) <> 0 and (coalesce(sid, '') = '' or m.fstrSupplyID = sid)
    union all
    select c.CFD::varchar, '采购发票'::varchar, c.fdatMakeDate::timestamp, trim(c.fstrSupplyID)::varchar,
           c.fstrSupplyName::varchar, c.fdblBillMoney::numeric, round(coalesce(c.fdblwqje1, 0), 4), c.fstrFkMode::varchar,
           coalesce(c.fdatjsDate, c.fdatMakeDate)::timestamp, c.fstrMakePerson::varchar, c.fstrCheckPerson::varchar,
           c.fdatCheckDate::timestamp
      from Cggl_CgglFareMaster c
     where trim(coalesce(stype, '')) = '采购发票' and coalesce(c.fbitIsCheck, 0) <> 0
       and round(coalesce(c.fdblwqje1, 0), 2) <> 0 and (coalesce(sid, '') = '' or c.fstrSupplyID = sid)
    union all
    select ''::varchar, '期初应付'::varchar, cwgl_yfk_opening_date(), trim(i.fstrSupplyID)::varchar,
           i.fstrSupplyName::varchar, coalesce(i.fdblQmsl, 0),
           round(case when trim(coalesce(stype, '')) = '采购发票' then coalesce(i.Fdbl1, 0) else coalesce(i.fdblbalancewai, 0) end, 4),
           ''::varchar, cwgl_yfk_opening_date(), ''::varchar, ''::varchar, null::timestamp
      from SupplyINIT i
     where round(case when trim(coalesce(stype, '')) = '采购发票' then coalesce(i.Fdbl1, 0) else coalesce(i.fdblbalancewai, 0) end, 2) <> 0
       and (coalesce(sid, '') = '' or i.fstrSupplyID = sid)
    union all
    select a.TJD::varchar, '调整单'::varchar, a.fdatMakeDate::timestamp, trim(a.fstrID)::varchar, a.fstrName::varchar,
           a.fdblBILLMoney::numeric, round(coalesce(a.fdblBILLMoney, 0), 4), ''::varchar, a.fdatMakeDate::timestamp,
           a.fstrMakePerSon::varchar, a.fstrCheckPerson::varchar, a.fdatCheckDate::timestamp
      from YsYfAdjust a
     where trim(a.fstrBillType) = '应付款' and coalesce(a.fbitIsCheck, 0) <> 0 and round(coalesce(a.fdblBILLMoney, 0), 2) <> 0
       and (coalesce(sid, '') = '' or a.fstrID = sid)
    union all
    select r.RIW::varchar, '采购退货'::varchar, r.fdatMakeDate::timestamp, trim(r.fstrSupplyID)::varchar, r.fstrSupplyName::varchar,
           r.fdblBillMoney::numeric, round(x.v, 4), r.fstrFkMode::varchar,
           coalesce(r.fdatJsdate, r.fdatMakeDate)::timestamp, r.fstrMakePerson::varchar, r.fstrCheckPerson::varchar,
           r.fdatCheckDate::timestamp
      from REIWarehouseMaster r
     cross join lateral (select (case when trim(coalesce(r.fstrSrcId, '')) = '' then -coalesce(r.fdblBillMoney, 0)
                                      else coalesce((to_jsonb(r) ->> 'fdblwq2')::numeric, 0) end)::numeric as v) x
     where trim(coalesce(stype, '')) <> '采购发票' and coalesce(r.fbitIsCheck, 0) <> 0
       and round(x.v, 2) <> 0
       and (coalesce(sid, '') = '' or r.fstrSupplyID = sid)
    union all
    select f.FKD::varchar, '付款单'::varchar, f.fdatMakeDate::timestamp, trim(f.fstrSupplyID)::varchar, f.fstrSupplyName::varchar,
           f.fdblBillMoney::numeric, u.v, f.fstrPaymentMode::varchar, f.fdatMakeDate::timestamp,
           f.fstrMakePerson::varchar, f.fstrCheckPerson::varchar, f.fdatCheckDate::timestamp
      from StockSettleMaster f
     cross join lateral (select round(-(case when coalesce(f.fbitFk, 0) <> 0 then coalesce(f.fdbl4, 0) else 0 end)
                                      - cwgl_yfk_unapplied(f.FKD, f.fstrBasis, stype), 4) as v) u
     where coalesce(trim(f.fstrBillType), '') in ('', '供应商') and coalesce(f.fbitIsCheck, 0) <> 0
       and round(u.v, 2) <> 0
       and (coalesce(sid, '') = '' or f.fstrSupplyID = sid)
    union all
    select k.SKD::varchar, '退款单'::varchar, k.fdatMakeDate::timestamp, trim(k.fstrCustomerID)::varchar,
           k.fstrCustomerName::varchar, k.fdblBillMoney::numeric, round(coalesce(k.fdblBillMoney, 0), 4),
           k.fstrGatheringMode::varchar, k.fdatMakeDate::timestamp, k.fstrMakePerson::varchar, k.fstrCheckPerson::varchar,
           k.fdatCheckDate::timestamp
      from SaleSettleMaster k
     where trim(k.fstrBillType) = '供应商' and coalesce(k.fbitIsCheck, 0) <> 0 and round(coalesce(k.fdblBillMoney, 0), 2) <> 0
       and (coalesce(sid, '') = '' or k.fstrCustomerID = sid);
$$ language sql stable;
