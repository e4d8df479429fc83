-- The uncleared payables list reads the suppliers' open items from Cwgl_YfkOpenItem, kept by
-- statement triggers from cwgl_yfk_open_items (the one definition), in the list's order from one
-- index: its first page no longer waits for every open item of every kind to be sorted, and its
-- footer's count and sum read one narrow index.
-- See README.md, Payables reports.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The order of the list, with the open amount for the footer's sum.
create index Cwgl_YfkOpenItem_List on Cwgl_YfkOpenItem (fstrBasis, fstrSupplyID, fdatjsDate, DJH) include (fdblwq);
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_yfk_opening_date.sql
-- needs: functions/cwgl_yfk_item_kinds.sql
-- needs: functions/cwgl_yfk_items_refresh.sql
-- Made here as it stood then: the statement after needs it (not kept: 0105 drops it).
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
-- (end of what the statement after needs)
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_matched_kind.sql
-- needs: functions/cwgl_yfk_unapplied.sql
-- needs: functions/cwgl_yfk_open_items.sql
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
