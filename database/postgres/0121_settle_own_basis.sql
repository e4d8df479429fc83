-- Receipts and payments settle only the bills of the basis in force, and money a stored receipt or
-- payment wrote off a bill of the other basis is read the same way by every receivables and
-- payables report: as money of the partner not applied on the basis read. An invoice's open item
-- names its salesman (fstr2), not its remark.
-- See README.md, Receipts and payments, Receivables reports and Payables.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The first line of receipt (side "SKD") or payment ("FKD") djh that writes off a bill of the
-- other basis than basis (a delivery note or sales invoice, a purchase receipt or invoice, named
-- by the line or matched by an advance line), as the refusal text; null when there is none.
create or replace function cwgl_other_basis_line(side varchar, djh varchar, basis varchar) returns varchar as $$
    select '第' || e.line || '行的'
           || case e.kind when 'CKD' then '送货单' when 'SSD' then '销售发票' when 'CFD' then '采购发票' else '入库单' end
           || e.ref || '不能核销:' || case when side = 'SKD' then '收款源单类型为' else '付款源单类型为' end || basis
      from cwgl_bill_effects(side, djh) e
     where (side = 'SKD' and ((e.kind = 'CKD' and basis <> '送货单') or (e.kind = 'SSD' and basis = '送货单')))
        or (side <> 'SKD' and ((e.kind = 'RKD' and basis = '采购发票') or (e.kind = 'CFD' and basis <> '采购发票')))
     order by e.line, e.kind
     limit 1;
$$ language sql stable;

-- A receipt's or payment's whole audit (as in 0031); auditing also refuses a line on a bill of the
-- other basis (cwgl_other_basis_line), before the approval models are asked and before anything
-- is written.
create or replace function cwgl_settle_audit(side varchar, flag varchar, kjqj varchar, djh varchar, checkperson varchar,
                                             checkdate timestamp, out returnstr varchar, out return_value integer) as $$
declare
    basis varchar;
    checked boolean;
begin
    if side = 'SKD' then
        select coalesce(fbitIsCheck, 0) <> 0 into checked from SaleSettleMaster where SKD = djh for update;
        perform audit_period_guard('SaleSettleMaster', 'SKD', flag, djh, checkdate);
    else
        select coalesce(fbitIsCheck, 0) <> 0 into checked from StockSettleMaster where FKD = djh for update;
        perform audit_period_guard('StockSettleMaster', 'FKD', flag, djh, checkdate);
    end if;
    if flag = '1' and not coalesce(checked, true) then
        returnstr := cwgl_other_basis_line(side, djh,
                                           case when side = 'SKD' then cwgl_receipt_basis() else cwgl_payment_basis() end);
        if returnstr is not null then
            return_value := 1;
            return;
        end if;
    end if;
    select b.returnstr, b.return_value, b.basis into returnstr, return_value, basis
      from cwgl_settle_begin(side, flag, kjqj, djh, checkperson) b;
    if return_value is not null then
        return;
    end if;
    if side = 'SKD' then
        return_value := audit_bill('SaleSettleMaster', 'SKD', 'fstr1', flag, djh, checkperson, checkdate);
    else
        return_value := audit_bill('StockSettleMaster', 'FKD', 'fstrManualID', flag, djh, checkperson, checkdate);
    end if;
    if return_value = 0 then
        perform cwgl_settle_finish(side, flag, djh, basis);
    end if;
end
$$ language plpgsql;

-- What receipt p_no (audited with basis p_stored) wrote off items that are not items of basis
-- p_basis ("送货单"; anything else the invoices), as money not applied on that basis: + x for x
-- written off a delivery note (invoice basis), an invoice (delivery basis) or, when the receipt
-- was audited on another basis, the opening receivable; - x for x of the opening prepayment used
-- on another basis (that prepayment is still whole on p_basis). An advance line's matched document
-- counts as a line on that document. The postings (cwgl_calcysk) take every receipt's money on
-- both bases and the opening as written off on its own basis only, so with this item the open
-- items add up to the balance on either basis.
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

-- The same for payment p_no on the payables basis p_basis ("采购发票"; anything else the receipts):
-- + x for x written off a purchase receipt (invoice basis), a purchase invoice (receipt basis) or,
-- when the payment was audited on another basis, the opening payable (the payables' opening
-- posting is what was typed, whatever the payments wrote off). A line of any other kind is a
-- purchase receipt's (its kind is the receipt's; the audit refuses a line naming no receipt).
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

-- The open receivable items (as in 0094, stored by 0105): an invoice's salesman is its fstr2; a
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

-- The open payable items (as in 0072, stored by 0101): a payment's item is its unused advance plus
-- what it wrote off items of the other basis (cwgl_yfk_unapplied), both as money not yet applied.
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

-- QMYS and DQYS of customer CID at the end of JzDATE on basis sType: the sum of the customer's
-- open items (cwgl_ar_open_items), and of those due by then (settled on or before JzDATE; the
-- opening all of it), so the figures the windows show are those the reports add up.
create or replace function SP_Cwgl_YskzlfxDetail(CID varchar, JzDATE varchar, sType varchar)
returns table (FstrCustomerId varchar, QMYS numeric, DQYS numeric) as $$
    select CID,
           round(coalesce(sum(o.fdblwq), 0), 2),
           round(coalesce(sum(o.fdblwq) filter (where o.fstrsType = '期初应收'
                                                   or coalesce(o.fdatjsDate, o.fdatMakeDate) < x.d + 1), 0), 2)
      from (select coalesce(nullif(trim(JzDATE), '')::date, current_date) as d) x
      left join lateral (select i.* from cwgl_ar_open_items(sType, CID, x.d) i
                          where nullif(trim(coalesce(CID, '')), '') is not null) o on true
     group by x.d;
$$ language sql stable;

-- The supplier statement (as in 0090): the opening payable is part of the opening balance
-- whatever day the statement starts on (a statement starting on or before the payables' opening
-- date lost it, since the period's rows leave the opening out).
create or replace function SP_Cwgl_Rpt_SupplyDzbDetail(SUPPLYID varchar, stType varchar, STARTDATE varchar, ENDDATE varchar)
returns table (IDS bigint, tallyDATE timestamp, BILLNO varchar, billtype varchar, PSTYLE varchar, PQUANTITY numeric,
               PUNIT varchar, Pprice numeric, PMONEY numeric, PJNO varchar, KPMONEY numeric, YSMONEY numeric,
               SKMONEY numeric, QMMONEY numeric) as $$
declare
    v_sid varchar := trim(coalesce(SUPPLYID, ''));
    v_s timestamp := cast(nullif(trim(STARTDATE), '') as date);
    v_e timestamp := cast(nullif(trim(ENDDATE), '') as date) + 1;
    v_open numeric;
begin
    if v_sid = '' then
        return;
    end if;
    select coalesce(sum(r.fdblAmount), 0) into v_open
      from cwgl_yfk_rows(stType, v_sid) r
     where r.fdatMakeDate < v_s or (r.fstrKind = '期初应付' and r.fdatMakeDate < v_e);
    return query
    with bills as (
        select r.*, row_number() over (order by r.fdatMakeDate, r.fstrBillNo, r.fstrKind) as n
          from cwgl_yfk_rows(stType, v_sid) r
         where r.fdatMakeDate >= v_s and r.fdatMakeDate < v_e and r.fstrKind <> '期初应付'
    ), running as (
        select bl.*, v_open + sum(bl.fdblAmount) over (order by bl.n) as qm from bills bl
    ), lines as (
        select d.RKD as no, d.fintOrder as ord, d.fstrProductName || coalesce(' ' || nullif(trim(d.fstrProductStyle), ''), '') as style,
               d.fdblProductQuantity as qty, d.fstrProductUnit as unit, d.fdblProductPrice as price, d.fdblProductMoney as money
          from IWarehouseDetail d where d.RKD in (select b.fstrBillNo from bills b)
        union all
        select d.RIW, d.fintOrder, d.fstrProductName || coalesce(' ' || nullif(trim(d.fstrProductStyle), ''), ''),
               d.fdblProductQuantity, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductMoney
          from REIWarehouseDetail d where d.RIW in (select b.fstrBillNo from bills b)
        union all
        select d.CFD, d.fintOrder, d.fstrProductName || coalesce(' ' || nullif(trim(d.fstrProductStyle), ''), ''),
               d.fdblProductQuantity, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductMoney
          from Cggl_CgglFareDetail d where d.CFD in (select b.fstrBillNo from bills b)
    )
    select x.* from (
        select 0::bigint as k, v_s as d, ''::varchar, '期初余额'::varchar, null::varchar, null::numeric,
               null::varchar, null::numeric, null::numeric, null::varchar, null::numeric, null::numeric, null::numeric,
               round(v_open, 2)
        union all
        select rn.n * 10000, rn.fdatMakeDate, rn.fstrBillNo, rn.fstrKind, null, null, null, null, null, null,
               case when rn.fstrKind = '采购发票' then round(rn.fdblBillMoney, 2) end,
               case when rn.fstrKind in ('付款单') then null else round(rn.fdblAmount, 2) end,
               case when rn.fstrKind in ('付款单') then round(-rn.fdblAmount, 2) end,
               round(rn.qm, 2)
          from running rn
        union all
        select rn.n * 10000 + l.ord, null, null, null, l.style::varchar, l.qty, l.unit::varchar, l.price, l.money, null,
               null, null, null, null
          from running rn join lines l on l.no = rn.fstrBillNo
         where rn.fstrKind in ('采购入库', '发外入库', '采购退货', '采购发票')
    ) x order by x.k;
end
$$ language plpgsql stable;
alter function SP_Cwgl_Rpt_SupplyDzbDetail set jit = off;

-- The advance lines by the bill they are matched to, so that a statement on a delivery note, an
-- invoice or a purchase receipt or invoice finds the receipts' and payments' items that read it.
create index SaleSettleDetail_Matched on SaleSettleDetail ((trim(coalesce(fstrMemo, ''))))
    where trim(coalesce(fstr4, '')) in ('预收款', '期初预付');
create index StockSettleDetail_Matched on StockSettleDetail ((trim(coalesce(fstr1, ''))))
    where trim(coalesce(fstr4, '')) = '预付款';

-- The stored open items (as in 0105 and 0101), and the items of the receipts (payments) whose
-- advance lines are matched to the bills worked again.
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

-- A receipt's or payment's item now reads its lines too: a statement on the lines works the
-- bill's stored items again.
select cwgl_open_items_triggers('cwgl_ysk_items_refresh', '_YskOpen', array['SaleSettleDetail'], array['SKD'], array['r.SKD']);
select cwgl_open_items_triggers('cwgl_yfk_items_refresh', '_YfkOpen', array['StockSettleDetail'], array['FKD'], array['r.FKD']);

-- The stored items of the receipts, invoices and payments as now defined.
select cwgl_ysk_items_refresh('SKD', null);
select cwgl_ysk_items_refresh('SSD', null);
select cwgl_yfk_items_refresh('FKD', null);
