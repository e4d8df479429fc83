-- Receipts and payments settle only the bills of the basis in force, and money a stored receipt or
-- payment wrote off a bill of the other basis is read the same way by every receivables and
-- payables report: as money of the partner not applied on the basis read. An invoice's open item
-- names its salesman (fstr2), not its remark.
-- See README.md, Receipts and payments, Receivables reports and Payables.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The advance lines by the bill they are matched to, so that a statement on a delivery note, an
-- invoice or a purchase receipt or invoice finds the receipts' and payments' items that read it.
create index SaleSettleDetail_Matched on SaleSettleDetail ((trim(coalesce(fstrMemo, ''))))
    where trim(coalesce(fstr4, '')) in ('预收款', '期初预付');
create index StockSettleDetail_Matched on StockSettleDetail ((trim(coalesce(fstr1, ''))))
    where trim(coalesce(fstr4, '')) = '预付款';
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function cwgl_matched_kind(side varchar, no varchar) returns varchar as $$
begin
    if trim(coalesce(no, '')) = '' then
        return null;
    end if;
    if side = 'SKD' then
        if exists (select 1 from OWarehouseMaster where CKD = trim(no)) then
            return 'CKD';
        elsif exists (select 1 from SaleBillMaster where SSD = trim(no)) then
            return 'SSD';
        end if;
    else
        if exists (select 1 from Cggl_CgglFareMaster where CFD = trim(no)) then
            return 'CFD';
        elsif exists (select 1 from IWarehouseMaster where RKD = trim(no)) then
            return 'RKD';
        end if;
    end if;
    return null;
end
$$ language plpgsql stable;
create or replace function cwgl_ysk_items_refresh(src varchar, keys varchar[]) returns void as $$
declare
    deps varchar[];
begin
    delete from Cwgl_YskOpenItem s
     where s.fstrSource = src and (keys is null or s.fstrKey = any(keys));
    execute format('insert into Cwgl_YskOpenItem (fstrBasis, fstrSource, fstrKey, DJH, fstrsType, fdatMakeDate, '
                   'fstrCustomerID, fstrCustomerName, fdblBillMoney, fdblwq, fstrSalePerson, fstrFkModeID, fdatjsDate, '
                   'fstrMakePerson, fstrCheckPerson, fdatCheckDate, fstr1, fstr2, fdbl1, fdbl2) '
                   'select b.basis, $1, %1$s, o.DJH, o.fstrsType, o.fdatMakeDate, o.fstrCustomerID, o.fstrCustomerName, '
                   'o.fdblBillMoney, o.fdblwq, o.fstrSalePerson, o.fstrFkModeID, o.fdatjsDate, o.fstrMakePerson, '
                   'o.fstrCheckPerson, o.fdatCheckDate, o.fstr1, o.fstr2, o.fdbl1, o.fdbl2 '
                   'from (values (''送货单''::varchar), (''销售发票''::varchar)) b(basis) '
                   'cross join lateral cwgl_ar_open_items_of_bills(b.basis, null, ''infinity''::date) o '
                   'where o.fstrsType = any($2) and ($3 is null or %1$s = any($3))',
                   case when src = 'INIT' then 'o.fstrCustomerID' else 'o.DJH' end)
        using src, cwgl_ysk_item_kinds(src), keys;
    -- A receipt's item reads which kind of bill its advance lines are matched to.
    if src in ('CKD', 'SSD') then
        select array_agg(distinct d.SKD) into deps from SaleSettleDetail d
         where trim(coalesce(d.fstr4, '')) in ('预收款', '期初预付')
           and (keys is null or trim(coalesce(d.fstrMemo, '')) = any(keys));
        if deps is not null then
            perform cwgl_ysk_items_refresh('SKD', deps);
        end if;
    end if;
end
$$ language plpgsql;
create or replace function cwgl_ysk_unapplied(p_no varchar, p_stored varchar, p_basis varchar) returns numeric as $$
    select coalesce(sum(case when l.st = '送货单' and b.nb <> '送货单' then l.amt
                             when l.st = '销售发票' and b.nb = '送货单' then l.amt
                             when l.st = '期初应收' and coalesce(p_stored, '') <> b.nb then l.amt
                             when l.st = '期初预付' and coalesce(p_stored, '') <> b.nb then -l.amt
                             else 0 end
                        + case when l.st not in ('预收款', '期初预付') then 0
                               else case cwgl_matched_kind('SKD', l.memo)
                                        when 'CKD' then case when b.nb <> '送货单' then l.amt else 0 end
                                        when 'SSD' then case when b.nb = '送货单' then l.amt else 0 end
                                        else 0 end end), 0)
      from (select case when trim(coalesce(p_basis, '')) = '送货单' then '送货单' else '销售发票' end as nb) b
     cross join (select trim(coalesce(d.fstr4, '')) as st, trim(coalesce(d.fstrMemo, '')) as memo,
                        round(coalesce(d.fdblSkMoney, 0), 4) as amt
                   from SaleSettleDetail d
                  where d.SKD = p_no and round(coalesce(d.fdblSkMoney, 0), 4) <> 0) l;
$$ language sql stable;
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
-- (end of what the statement after needs)
-- A receipt's or payment's item now reads its lines too: a statement on the lines works the
-- bill's stored items again.
select cwgl_open_items_triggers('cwgl_ysk_items_refresh', '_YskOpen', array['SaleSettleDetail'], array['SKD'], array['r.SKD']);
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function cwgl_yfk_items_refresh(src varchar, keys varchar[]) returns void as $$
declare
    deps varchar[];
begin
    delete from Cwgl_YfkOpenItem s
     where s.fstrSource = src and (keys is null or s.fstrKey = any(keys));
    -- Bills by number (each kind's bill found through its number's index), openings by supplier
    -- (they carry no number, which passes the bills by their index). Run as a one-off statement,
    -- planned for the source and keys given.
    execute format('insert into Cwgl_YfkOpenItem (fstrBasis, fstrSource, fstrKey, DJH, fstrsType, fdatMakeDate, '
                   'fstrSupplyID, fstrSupplyName, fdblBillMoney, fdblwq, fstrFkModeID, fdatjsDate, fstrMakePerson, '
                   'fstrCheckPerson, fdatCheckDate) '
                   'select b.basis, $1, %1$s, o.DJH, o.fstrsType, o.fdatMakeDate, o.fstrSupplyID, o.fstrSupplyName, '
                   'o.fdblBillMoney, o.fdblwq, o.fstrFkModeID, o.fdatjsDate, o.fstrMakePerson, o.fstrCheckPerson, '
                   'o.fdatCheckDate '
                   'from (values (''采购入库''::varchar), (''采购发票''::varchar)) b(basis) '
                   'cross join lateral cwgl_yfk_open_items(b.basis, '''') o '
                   'where o.fstrsType = any($2) and %2$s and ($3 is null or %1$s = any($3))',
                   case when src = 'INIT' then 'o.fstrSupplyID' else 'o.DJH' end,
                   case when src = 'INIT' then 'o.DJH = ''''' else 'true' end)
        using src, cwgl_yfk_item_kinds(src), keys;
    -- A payment's item reads which kind of bill its advance lines are matched to.
    if src in ('CFD', 'RKD') then
        select array_agg(distinct d.FKD) into deps from StockSettleDetail d
         where trim(coalesce(d.fstr4, '')) = '预付款'
           and (keys is null or trim(coalesce(d.fstr1, '')) = any(keys));
        if deps is not null then
            perform cwgl_yfk_items_refresh('FKD', deps);
        end if;
    end if;
end
$$ language plpgsql;
create or replace function cwgl_yfk_unapplied(p_no varchar, p_stored varchar, p_basis varchar) returns numeric as $$
    select coalesce(sum(case when l.st = '期初应付' then
                                 case when (case when trim(coalesce(p_stored, '')) = '采购发票' then '采购发票' else '采购入库' end) <> b.nb
                                      then l.amt else 0 end
                             when l.st = '预付款' then
                                 case cwgl_matched_kind('FKD', l.memo)
                                     when 'CFD' then case when b.nb <> '采购发票' then l.amt else 0 end
                                     when 'RKD' then case when b.nb = '采购发票' then l.amt else 0 end
                                     else 0 end
                             when l.st = '预收款' then 0
                             when l.st = '采购发票' then case when b.nb <> '采购发票' then l.amt else 0 end
                             when b.nb = '采购发票' then l.amt
                             else 0 end), 0)
      from (select case when trim(coalesce(p_basis, '')) = '采购发票' then '采购发票' else '采购入库' end as nb) b
     cross join (select trim(coalesce(d.fstr4, '')) as st,
                        trim(coalesce(d.fstr1, '')) as memo, round(coalesce(d.fdblFKMoney, 0), 4) as amt
                   from StockSettleDetail d
                  where d.FKD = p_no and round(coalesce(d.fdblFKMoney, 0), 4) <> 0) l;
$$ language sql stable;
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
           r.fdblBillMoney::numeric, round(-coalesce(r.fdblBillMoney, 0), 4), r.fstrFkMode::varchar,
           coalesce(r.fdatJsdate, r.fdatMakeDate)::timestamp, r.fstrMakePerson::varchar, r.fstrCheckPerson::varchar,
           r.fdatCheckDate::timestamp
      from REIWarehouseMaster r
     where trim(coalesce(stype, '')) <> '采购发票' and coalesce(r.fbitIsCheck, 0) <> 0
       and trim(coalesce(r.fstrSrcId, '')) = '' and round(coalesce(r.fdblBillMoney, 0), 2) <> 0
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
-- (end of what the statement after needs)
select cwgl_open_items_triggers('cwgl_yfk_items_refresh', '_YfkOpen', array['StockSettleDetail'], array['FKD'], array['r.FKD']);

-- The stored items of the receipts, invoices and payments as now defined.
select cwgl_ysk_items_refresh('SKD', null);
select cwgl_ysk_items_refresh('SSD', null);
select cwgl_yfk_items_refresh('FKD', null);
