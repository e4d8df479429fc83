-- The ageing, the by-month report and the uncleared receivables read the customers' open items
-- from Cwgl_YskOpenItem, kept by statement triggers from the one definition of an open item, so
-- a date's ageing is one pass over an index by customer instead of gathering every open bill of
-- every kind first.
-- See README.md, Receivables reports.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The definition of the open items (0094) keeps its body under a name of its own; the name the
-- reports call reads the stored rows (below).
drop function if exists cwgl_ar_open_items(varchar,varchar,date);

-- A customer's open items by settlement date, with what the ageing and the by-month report add
-- up from: a date's ageing reads this index alone.
create index Cwgl_YskOpenItem_Ageing on Cwgl_YskOpenItem (fstrBasis, fstrCustomerID, fdatjsDate)
    include (fdatMakeDate, fstrsType, fdblwq);
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function cwgl_ysk_item_kinds(src varchar) returns varchar[] as $$
    select case src when 'CKD' then array['送货单']::varchar[]
                    when 'ROW' then array['退货单']::varchar[]
                    when 'SSD' then array['销售发票']::varchar[]
                    when 'SKD' then array['收款单']::varchar[]
                    when 'TJD' then array['调整单']::varchar[]
                    when 'INIT' then array['期初应收']::varchar[]
                    else array[]::varchar[] end;
$$ language sql immutable;
create or replace function cwgl_ysk_items_refresh(src varchar, keys varchar[]) returns void as $$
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
end
$$ language plpgsql;
create or replace function cwgl_open_items_touched() returns trigger as $$
declare
    keys varchar[];
    expr text := TG_ARGV[2];
begin
    if TG_OP = 'INSERT' then
        execute format('select array_agg(distinct %s) from new_rows r', expr) into keys;
    elsif TG_OP = 'DELETE' then
        execute format('select array_agg(distinct %s) from old_rows r', expr) into keys;
    elsif TG_OP = 'UPDATE' then
        execute format('select array_agg(distinct k) from (select %1$s as k from new_rows r '
                       'union select %1$s from old_rows r) x', expr) into keys;
    end if;
    if keys is not null or TG_OP = 'TRUNCATE' then
        execute format('select %s($1, $2)', TG_ARGV[0]) using TG_ARGV[1], keys;
    end if;
    return null;
end
$$ language plpgsql;
create or replace function cwgl_open_items_triggers(refresh varchar, tag varchar, tabs varchar[], srcs varchar[],
                                                    keyexprs varchar[]) returns void as $$
declare
    i integer;
    e record;
begin
    for i in 1 .. coalesce(array_length(tabs, 1), 0)
    loop
        for e in
            select * from (values
                ('Ins', 'insert', 'referencing new table as new_rows'),
                ('Upd', 'update', 'referencing old table as old_rows new table as new_rows'),
                ('Del', 'delete', 'referencing old table as old_rows'),
                ('Trunc', 'truncate', '')) as x(suffix, event, transition)
        loop
            execute format('drop trigger if exists %s on %s', tabs[i] || tag || e.suffix, tabs[i]);
            execute format('create trigger %s after %s on %s %s for each statement '
                           'execute function cwgl_open_items_touched(%L, %L, %L)',
                           tabs[i] || tag || e.suffix, e.event, tabs[i], e.transition, refresh, srcs[i], keyexprs[i]);
        end loop;
    end loop;
end
$$ language plpgsql;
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
           s.fstrStockPerson::varchar, s.fstrFkModeid::varchar, s.fdatjsDate, s.fstrMakePerson::varchar,
           s.fstrCheckPerson::varchar, s.fdatCheckDate, s.fstr1::varchar, s.fstr2::varchar, s.fdbl1::numeric, s.fdbl2::numeric
      from SaleBillMaster s
     where trim(coalesce(sType, '')) <> '送货单'
       and (nullif(trim(coalesce(cid, '')), '') is null or s.fstrCustomerID = nullif(trim(coalesce(cid, '')), ''))
       and coalesce(s.fbitIsCheck, 0) <> 0 and coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0) <> 0
       and s.fdatMakeDate < (coalesce(asof, current_date) + 1)::timestamp
    union all
    select k.SKD::varchar, '收款单'::varchar, k.fdatMakeDate, k.fstrCustomerID::varchar, k.fstrCustomerName::varchar,
           k.fdblBillMoney::numeric, -coalesce(k.fdbl4, 0)::numeric, null::varchar, null::varchar, k.fdatMakeDate,
           k.fstrMakePerson::varchar, k.fstrCheckPerson::varchar, k.fdatCheckDate, k.fstr1::varchar, k.fstr2::varchar,
           k.fdbl1::numeric, k.fdbl2::numeric
      from SaleSettleMaster k
     where (nullif(trim(coalesce(cid, '')), '') is null or k.fstrCustomerID = nullif(trim(coalesce(cid, '')), ''))
       and coalesce(k.fbitIsCheck, 0) <> 0 and coalesce(k.fbitFk, 0) <> 0 and coalesce(k.fdbl4, 0) <> 0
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
select cwgl_open_items_triggers('cwgl_ysk_items_refresh', '_YskOpen',
                                array['OWarehouseMaster', 'ReOWarehouseMaster', 'SaleBillMaster', 'SaleSettleMaster',
                                      'YsYfAdjust', 'CustomerINIT'],
                                array['CKD', 'ROW', 'SSD', 'SKD', 'TJD', 'INIT'],
                                array['r.CKD', 'r.ROW', 'r.SSD', 'r.SKD', 'r.TJD', 'r.fstrCustomerID']);

-- The suppliers' open items (0101) are kept by the same triggers from now on.
select cwgl_open_items_triggers('cwgl_yfk_items_refresh', '_YfkOpen',
                                array['IWarehouseMaster', 'Cggl_CgglFareMaster', 'REIWarehouseMaster', 'YsYfAdjust',
                                      'StockSettleMaster', 'SaleSettleMaster', 'SupplyINIT'],
                                array['RKD', 'CFD', 'RIW', 'TJD', 'FKD', 'SKD', 'INIT'],
                                array['r.RKD', 'r.CFD', 'r.RIW', 'r.TJD', 'r.FKD', 'r.SKD', 'trim(r.fstrSupplyID)']);
drop function if exists cwgl_yfk_items_touched();
drop function if exists cwgl_yfk_items_truncated();

-- The items there are now.
do $$
declare
    s varchar;
begin
    foreach s in array array['CKD', 'ROW', 'SSD', 'SKD', 'TJD', 'INIT']
    loop
        perform cwgl_ysk_items_refresh(s, null);
    end loop;
end
$$;
