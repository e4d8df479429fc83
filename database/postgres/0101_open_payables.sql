-- The uncleared payables list reads the suppliers' open items from Cwgl_YfkOpenItem, kept by
-- statement triggers from cwgl_yfk_open_items (the one definition), in the list's order from one
-- index: its first page no longer waits for every open item of every kind to be sorted, and its
-- footer's count and sum read one narrow index.
-- See README.md, Payables reports.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The order of the list, with the open amount for the footer's sum.
create index Cwgl_YfkOpenItem_List on Cwgl_YfkOpenItem (fstrBasis, fstrSupplyID, fdatjsDate, DJH) include (fdblwq);
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function cwgl_yfk_opening_date() returns timestamp as $$
    select coalesce((select max(fdatYFK) from AccountPeriod where coalesce(fbitIsYFK, 0) <> 0 and fdatYFK is not null),
                    timestamp '1900-01-01');
$$ language sql stable;
create or replace function cwgl_yfk_item_kinds(src varchar) returns varchar[] as $$
    select case src when 'RKD' then array['采购入库', '发外入库']::varchar[]
                    when 'CFD' then array['采购发票']::varchar[]
                    when 'RIW' then array['采购退货']::varchar[]
                    when 'TJD' then array['调整单']::varchar[]
                    when 'FKD' then array['付款单']::varchar[]
                    when 'SKD' then array['退款单']::varchar[]
                    when 'INIT' then array['期初应付']::varchar[]
                    else array[]::varchar[] end;
$$ language sql immutable;
create or replace function cwgl_yfk_items_refresh(src varchar, keys varchar[]) returns void as $$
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
end
$$ language plpgsql;
create or replace function cwgl_yfk_items_touched() returns trigger as $$
declare
    keys varchar[];
    expr text := TG_ARGV[1];
begin
    if TG_OP = 'INSERT' then
        execute format('select array_agg(distinct %s) from new_rows r', expr) into keys;
    elsif TG_OP = 'DELETE' then
        execute format('select array_agg(distinct %s) from old_rows r', expr) into keys;
    else
        execute format('select array_agg(distinct k) from (select %1$s as k from new_rows r '
                       'union select %1$s from old_rows r) x', expr) into keys;
    end if;
    if keys is not null then
        perform cwgl_yfk_items_refresh(TG_ARGV[0], keys);
    end if;
    return null;
end
$$ language plpgsql;
create or replace function cwgl_yfk_items_truncated() returns trigger as $$
begin
    perform cwgl_yfk_items_refresh(TG_ARGV[0], null);
    return null;
end
$$ language plpgsql;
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
           f.fdblBillMoney::numeric, round(-coalesce(f.fdbl4, 0), 4), f.fstrPaymentMode::varchar, f.fdatMakeDate::timestamp,
           f.fstrMakePerson::varchar, f.fstrCheckPerson::varchar, f.fdatCheckDate::timestamp
      from StockSettleMaster f
     where coalesce(trim(f.fstrBillType), '') in ('', '供应商') and coalesce(f.fbitIsCheck, 0) <> 0
       and coalesce(f.fbitFk, 0) <> 0 and round(coalesce(f.fdbl4, 0), 2) <> 0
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
do $$
declare
    t record;
    e record;
begin
    for t in
        select * from (values
            ('IWarehouseMaster', 'RKD', 'r.RKD'),
            ('Cggl_CgglFareMaster', 'CFD', 'r.CFD'),
            ('REIWarehouseMaster', 'RIW', 'r.RIW'),
            ('YsYfAdjust', 'TJD', 'r.TJD'),
            ('StockSettleMaster', 'FKD', 'r.FKD'),
            ('SaleSettleMaster', 'SKD', 'r.SKD'),
            ('SupplyINIT', 'INIT', 'trim(r.fstrSupplyID)')) as v(tab, src, keyexpr)
    loop
        for e in
            select * from (values
                ('Ins', 'insert', 'referencing new table as new_rows', 'cwgl_yfk_items_touched'),
                ('Upd', 'update', 'referencing old table as old_rows new table as new_rows', 'cwgl_yfk_items_touched'),
                ('Del', 'delete', 'referencing old table as old_rows', 'cwgl_yfk_items_touched'),
                ('Trunc', 'truncate', '', 'cwgl_yfk_items_truncated')) as x(suffix, event, transition, fn)
        loop
            execute format('create trigger %s after %s on %s %s for each statement execute function %s(%L, %L)',
                           t.tab || '_YfkOpen' || e.suffix, e.event, t.tab, e.transition, e.fn, t.src, t.keyexpr);
        end loop;
    end loop;
end
$$;

-- The items there are now.
do $$
declare
    s varchar;
begin
    foreach s in array array['RKD', 'CFD', 'RIW', 'TJD', 'FKD', 'SKD', 'INIT']
    loop
        perform cwgl_yfk_items_refresh(s, null);
    end loop;
end
$$;

-- ---- receipt lines not invoiced ----

-- The receipt lines still open to invoicing at a tolerance t of at most 1: their rounded quantity
-- times t exceeds what was invoiced and returned, so the quantity itself does, or it is below 0.
-- The list's statement adds this condition when t ≤ 1 and its footer's count and sum read the
-- open lines from here, not every line ever received.
create index IWarehouseDetail_NotInvoiced on IWarehouseDetail (RKD, fintOrder)
    include (fdblProductQuantity, fdblKpQuantity, fdblxs2, fdblsl, fdblProductMoney)
    where round(fdblProductQuantity, 2) > round(coalesce(fdblKpQuantity, 0), 2) + round(coalesce(fdblxs2, 0), 2)
       or round(fdblProductQuantity, 2) < 0;

-- ---- inventory valuation ----

-- The stock ledger's movements in the order of its stock rows (material, size, custom item,
-- warehouse as the ledger compares them), with what a row's stock and value add up from: the
-- valuation groups them as it reads them and streams its first page.
create index Kcgl_CalcKc_StockRow on Kcgl_CalcKc (fstrProductID, (coalesce(fstrProductStyle, '')), (coalesce(fstrDefine, '')),
                                                  (coalesce(fstrOhID, '')))
    include (fdatDate, fdblSl, fdblJs, fdblMoney, fstrOhName);
