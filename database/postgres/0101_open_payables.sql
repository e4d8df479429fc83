-- The uncleared payables list reads the suppliers' open items from Cwgl_YfkOpenItem, kept by
-- statement triggers from cwgl_yfk_open_items (the one definition), in the list's order from one
-- index: its first page no longer waits for every open item of every kind to be sorted, and its
-- footer's count and sum read one narrow index.
-- See README.md, Payables reports.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The order of the list, with the open amount for the footer's sum.
create index Cwgl_YfkOpenItem_List on Cwgl_YfkOpenItem (fstrBasis, fstrSupplyID, fdatjsDate, DJH) include (fdblwq);

-- The kinds of open item each source row gives.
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

-- Works the stored open items of the source rows named again, on both bases: those of source
-- src with the keys given (bill numbers; trimmed supplier codes for "INIT"), every row of the
-- source when keys is null. What cwgl_yfk_open_items gives for them now replaces what was stored.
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

-- Statement trigger of a source table: TG_ARGV[0] the source, TG_ARGV[1] the key of a row of
-- new_rows/old_rows as an expression of "r". Every row changed is worked again (old and new
-- key: a renumbered bill leaves its old number).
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

-- A source table emptied at once: its items go (worked again from what is left, nothing).
create or replace function cwgl_yfk_items_truncated() returns trigger as $$
begin
    perform cwgl_yfk_items_refresh(TG_ARGV[0], null);
    return null;
end
$$ language plpgsql;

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

-- The openings are dated at the payables' opening date (cwgl_yfk_opening_date, from the account
-- periods): a change there dates them again.
create or replace function cwgl_yfk_openings_redated() returns trigger as $$
begin
    perform cwgl_yfk_items_refresh('INIT', null);
    return null;
end
$$ language plpgsql;

create trigger AccountPeriod_YfkOpenDate after insert or update of fdatYFK, fbitIsYFK or delete on AccountPeriod
    for each statement execute function cwgl_yfk_openings_redated();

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

-- The uncleared due payables at JzDate: the stored open items of the basis (cwgl_yfk_open_items's
-- rows) settled by the end of that day, of supplier sid (every supplier when empty), by supplier
-- and settlement date. fstrSalePerson is the buyer of the supplier card. A plain SQL function:
-- the list's statement plans it inside and reads it through a cursor from the index in its order.
create or replace function SP_Cggl_Rpt_Whk(sid varchar default '', stype varchar default '', JzDate varchar default '')
returns table (DJH varchar, fstrsType varchar, fdatMakeDate timestamp, fstrSupplyID varchar, fstrSupplyName varchar,
               fdblBillMoney numeric, fdblwq numeric, fstrSalePerson varchar, fstrFkModeID varchar, fdatjsDate timestamp,
               fstrMakePerson varchar, fstrCheckPerson varchar, fdatCheckDate timestamp) as $$
    select o.DJH::varchar, o.fstrsType::varchar, o.fdatMakeDate::timestamp, o.fstrSupplyID::varchar,
           o.fstrSupplyName::varchar, o.fdblBillMoney::numeric, o.fdblwq::numeric, p.fstrCgName::varchar,
           o.fstrFkModeID::varchar, o.fdatjsDate::timestamp, o.fstrMakePerson::varchar, o.fstrCheckPerson::varchar,
           o.fdatCheckDate::timestamp
      from Cwgl_YfkOpenItem o
      left join Supply p on p.fstrSupplyID = o.fstrSupplyID
     where o.fstrBasis = case when trim(coalesce(stype, '')) = '采购发票' then '采购发票' else '采购入库' end
       and (trim(coalesce(sid, '')) = '' or o.fstrSupplyID = trim(coalesce(sid, '')))
       and o.fdatjsDate < coalesce(cast(nullif(trim(JzDate), '') as date), current_date) + 1
     order by o.fstrBasis, o.fstrSupplyID, o.fdatjsDate, o.DJH;
$$ language sql stable;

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

-- The inventory valuation at ENDDATE: the rows of the material stock list (SP_Stor_Rpt_MatStorList:
-- the stock ledger per material, size, custom item and warehouse at ENDDATE with the material's
-- names and units, rows with stock) with each row's value qmje and its price qmje / qmsl (null
-- without quantity). The stock and the value come from one pass over the ledger (Kcgl_StockAt),
-- without the days since the last issue that the stock list works out per row and this report
-- does not show. A plain SQL function without settings of its own: the list's statement plans it
-- inside, groups the ledger in its order from the index above and reads the first page through
-- a cursor before the rest.
create or replace function SP_Final_Rpt_MatStorListCheck(ipid varchar default '', ipsortid varchar default '',
                                                         ickid varchar default '', ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrproductname text, fstrproductstyle varchar, fstrDefine varchar, fstrOhid varchar,
               fstrOhName varchar, fstrUnit text, qmjs numeric, qmsl numeric, fstrProductUnit text, fdblprice numeric,
               qmje numeric) as $$
    select s.fstrProductID, p.fstrProductName::text, s.fstrProductStyle, s.fstrDefine, s.fstrOhID, s.fstrOhName,
           coalesce(nullif(s.fstrUnit, ''), p.fstrProductUnit)::text, s.fdblJs, s.fdblSl, p.fstrProductUnit::text,
           case when coalesce(s.fdblSl, 0) <> 0 then round(coalesce(s.fdblMoney, 0) / s.fdblSl, 6) end,
           round(coalesce(s.fdblMoney, 0), 2)
      from Kcgl_StockAt(ENDDATE, nullif(ipid, '')) s
      join Product p on p.fstrProductID = s.fstrProductID
     where (coalesce(ipsortid, '') = '' or p.fstrParentProduct like ipsortid || '%')
       and (coalesce(ickid, '') = '' or s.fstrOhID = ickid)
       and (s.fdblSl > 0 or s.fdblJs > 0)
     order by s.fstrProductID, s.fstrProductStyle, s.fstrDefine, s.fstrOhID;
$$ language sql stable;

alter function SP_Final_Rpt_MatStorListCheck reset all;
