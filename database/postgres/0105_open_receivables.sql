-- The ageing, the by-month report and the uncleared receivables read the customers' open items
-- from Cwgl_YskOpenItem, kept by statement triggers from the one definition of an open item, so
-- a date's ageing is one pass over an index by customer instead of gathering every open bill of
-- every kind first.
-- See README.md, Receivables reports.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The definition of the open items (0094) keeps its body under a name of its own; the name the
-- reports call reads the stored rows (below).
alter function cwgl_ar_open_items(varchar, varchar, date) rename to cwgl_ar_open_items_of_bills;

-- A customer's open items by settlement date, with what the ageing and the by-month report add
-- up from: a date's ageing reads this index alone.
create index Cwgl_YskOpenItem_Ageing on Cwgl_YskOpenItem (fstrBasis, fstrCustomerID, fdatjsDate)
    include (fdatMakeDate, fstrsType, fdblwq);

-- The kinds of open item each source row gives.
create or replace function cwgl_ysk_item_kinds(src varchar) returns varchar[] as $$
    select case src when 'CKD' then array['送货单']::varchar[]
                    when 'ROW' then array['退货单']::varchar[]
                    when 'SSD' then array['销售发票']::varchar[]
                    when 'SKD' then array['收款单']::varchar[]
                    when 'TJD' then array['调整单']::varchar[]
                    when 'INIT' then array['期初应收']::varchar[]
                    else array[]::varchar[] end;
$$ language sql immutable;

-- Works the stored open items of the source rows named again, on both bases: those of source
-- src with the keys given (bill numbers; customer codes for "INIT"), every row of the source
-- when keys is null. What cwgl_ar_open_items_of_bills gives for them at any date now replaces
-- what was stored. Run as a one-off statement, planned for the source and keys given (each
-- kind's bill found through its number's index).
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

-- Statement trigger of a table whose rows give stored open items (the customers' here, the
-- suppliers' of 0101): TG_ARGV[0] the function that works a source's stored items again (called
-- with the source and its keys, every row of the source for null), TG_ARGV[1] the source,
-- TG_ARGV[2] the key of a row of new_rows/old_rows as an expression of "r". Every row changed is
-- worked again (old and new key: a renumbered bill leaves its old number, a bill moved to another
-- party its old one); a table emptied at once works its source again whole (nothing is left).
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

-- Creates the four statement triggers (named table || tag || event) of each source table
-- tabs[i] (source srcs[i], key keyexprs[i]) that keep the items of refresh, first dropping any
-- of those names there are.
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
drop function cwgl_yfk_items_touched();
drop function cwgl_yfk_items_truncated();

-- The openings are dated at the receivables' opening date (cwgl_opening_date_ysk, from the
-- account periods): a change there dates them again.
create or replace function cwgl_ysk_openings_redated() returns trigger as $$
begin
    perform cwgl_ysk_items_refresh('INIT', null);
    return null;
end
$$ language plpgsql;

create trigger AccountPeriod_YskOpenDate after insert or update of fdatYSK, fbitIsYSK, fdatStart or delete on AccountPeriod
    for each statement execute function cwgl_ysk_openings_redated();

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

-- The open receivable items at the end of asof (the rows of cwgl_ar_open_items_of_bills): the
-- stored items of the basis made by then, the openings whatever their date, of customer cid
-- (every customer when empty). A plain SQL function: the reports plan it inside their own
-- statement and read the ageing index.
create function cwgl_ar_open_items(sType varchar, cid varchar, asof date)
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
