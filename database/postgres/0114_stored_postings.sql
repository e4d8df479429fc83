-- The dashboard's payables chart reads the suppliers' payable postings from Cwgl_YfkPosting, kept
-- by statement triggers from cwgl_yfk_rows (the one definition), instead of working ten years of
-- postings through the postings view for every chart; the money accounts' balances read what the
-- audited bills moved from Cwgl_CashMoved, kept alike from cwgl_money_moved, instead of every
-- money line and every bill (see README.md, Payables reports, Receipts and payments and Business
-- dashboard).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The month-end payables read the postings of one basis made before a day.
create index Cwgl_YfkPosting_Made on Cwgl_YfkPosting (fstrBasis, fdatMakeDate) include (fdblAmount);

-- The kinds of posting each source row gives (cwgl_yfk_rows' fstrKind).
create function cwgl_yfk_posting_kinds(src varchar) returns varchar[] as $$
    select case src when 'RKD' then array['采购入库', '发外入库']::varchar[]
                    when 'CFD' then array['采购发票']::varchar[]
                    when 'RIW' then array['采购退货']::varchar[]
                    when 'TJD' then array['调整单', '发票调整']::varchar[]
                    when 'FKD' then array['付款单']::varchar[]
                    when 'SKD' then array['退款单']::varchar[]
                    when 'LOG' then array['预付款结清', '余额调整']::varchar[]
                    when 'INIT' then array['期初应付']::varchar[]
                    else array[]::varchar[] end;
$$ language sql immutable;

-- Works the stored postings of the source rows named again, on both bases: those of source src
-- with the keys given (bill numbers; trimmed supplier codes for "INIT"), every row of the source
-- when keys is null. What cwgl_yfk_rows gives for them now, with an amount, replaces what was
-- stored (a posting of nothing moves no balance). The statements keep one plan for any source and
-- keys: each branch of the postings view is skipped by its kind or read through its bill number's
-- index, so a bill's audit pays an index look-up per branch, not a plan of the whole view.
create function cwgl_yfk_postings_refresh(src varchar, keys varchar[]) returns void as $$
declare
    basis varchar;
    kinds varchar[] := cwgl_yfk_posting_kinds(src);
begin
    -- A row that gives no posting of the source (a receivables log row) names no key.
    keys := array_remove(keys, null);
    if cardinality(keys) = 0 then
        return;
    end if;
    if keys is null then
        delete from Cwgl_YfkPosting s where s.fstrSource = src;
    else
        delete from Cwgl_YfkPosting s where s.fstrSource = src and s.fstrKey = any(keys);
    end if;
    foreach basis in array array['采购入库', '采购发票']::varchar[]
    loop
        if keys is null or src in ('INIT', 'LOG') then
            -- Openings by supplier, the log's rows by bill number, or everything: the receipts'
            -- branch (its kind is worked per row) is read whole, a few milliseconds on ten years,
            -- paid only by a hand change or an opening's edit.
            insert into Cwgl_YfkPosting (fstrBasis, fstrSource, fstrKey, fstrSupplyID, fdatMakeDate, fdblAmount)
            select basis, src, k.key, r.fstrSupplyID, r.fdatMakeDate, r.fdblAmount
              from cwgl_yfk_rows(basis) r
             cross join lateral (select case when src = 'INIT' then r.fstrSupplyID
                                             else coalesce(r.fstrBillNo, '') end as key) k
             where r.fstrKind = any(kinds) and r.fdblAmount <> 0 and (keys is null or k.key = any(keys));
        else
            insert into Cwgl_YfkPosting (fstrBasis, fstrSource, fstrKey, fstrSupplyID, fdatMakeDate, fdblAmount)
            select basis, src, r.fstrBillNo, r.fstrSupplyID, r.fdatMakeDate, r.fdblAmount
              from cwgl_yfk_rows(basis) r
             where r.fstrKind = any(kinds) and r.fdblAmount <> 0 and r.fstrBillNo = any(keys);
        end if;
    end loop;
end
$$ language plpgsql set plan_cache_mode = force_generic_plan;

-- The same statement triggers as the stored open items (0105's cwgl_open_items_touched): every
-- row a statement touched, by old and new key, is worked again. The payables' open-item hand
-- changes and advance closes are postings of their own (bill number, left as the postings view
-- takes it), and a hand change of an opening moves the supplier's opening posting; the
-- receivables' rows of the log name no key.
select cwgl_open_items_triggers('cwgl_yfk_postings_refresh', '_YfkPost',
                                array['IWarehouseMaster', 'Cggl_CgglFareMaster', 'REIWarehouseMaster', 'YsYfAdjust',
                                      'StockSettleMaster', 'SaleSettleMaster', 'SupplyINIT', 'Cwgl_AlterWqLog'],
                                array['RKD', 'CFD', 'RIW', 'TJD', 'FKD', 'SKD', 'INIT', 'LOG'],
                                array['r.RKD', 'r.CFD', 'r.RIW', 'r.TJD', 'r.FKD', 'r.SKD', 'trim(r.fstrSupplyID)',
                                      'case when r.fstrSide = ''应付'' then coalesce(left(r.fstrBillNo, 15), '''') end']);
select cwgl_open_items_triggers('cwgl_yfk_postings_refresh', '_YfkPostOpening', array['Cwgl_AlterWqLog'], array['INIT'],
                                array['case when r.fstrSide = ''应付'' and trim(r.fstrSourceType) = ''期初应付'' '
                                      'then trim(r.fstrPartyID) end']);

-- A statement trigger that works one source of a store again whole: TG_ARGV[0] the store's
-- refresh function (called with the source and null keys), TG_ARGV[1] the source.
create function cwgl_source_rework() returns trigger as $$
begin
    execute format('select %s($1, null)', TG_ARGV[0]) using TG_ARGV[1];
    return null;
end
$$ language plpgsql;

-- The openings are dated at the payables' opening date (cwgl_yfk_opening_date, from the account
-- periods): a change there dates them again.
create trigger AccountPeriod_YfkPostDate after insert or update of fdatYFK, fbitIsYFK or delete on AccountPeriod
    for each statement execute function cwgl_source_rework('cwgl_yfk_postings_refresh', 'INIT');

-- The postings there are now.
select cwgl_yfk_postings_refresh(s, null) from unnest(array['RKD', 'CFD', 'RIW', 'TJD', 'FKD', 'SKD', 'LOG', 'INIT']::varchar[]) s;

analyze Cwgl_YfkPosting;

-- The month ends of both years of kjqj (back 0 and 1, cwgl_year_months), numbered k in the order
-- of their ends.
create function cwgl_enterprise_month_ends(kjqj varchar)
returns table (back integer, ID varchar, lo timestamp, hi timestamp, k integer) as $$
    with m as (
        select 0 as back, y.* from cwgl_year_months(kjqj, 0) y
        union all
        select 1, y.* from cwgl_year_months(kjqj, 1) y)
    select m.back, m.ID, m.lo, m.hi, (row_number() over (order by m.hi, m.back desc))::integer from m;
$$ language sql stable;

-- The receivable ("ysk") or payable ("yfk") balance of every customer or supplier together at the
-- end of each month of both years, as in 0085: each posting is summed into the first month whose
-- end lies after it, and a month's balance is what the months up to it took. The payables now sum
-- the stored postings of the basis (Cwgl_YfkPosting, the rows of cwgl_yfk_rows) from one index;
-- each side's statement is planned only when that side is asked for (the receivables' postings
-- view alone took a cold session a third of a second to plan).
create or replace function cwgl_enterprise_balances(side varchar, kjqj varchar)
returns table (back integer, ID varchar, v numeric) as $$
declare
    his timestamp[] := array(select m.hi from cwgl_enterprise_month_ends(kjqj) m order by m.k);
    last timestamp := his[cardinality(his)];
    sums numeric[] := array_fill(0::numeric, array[cardinality(his)]);
    b record;
begin
    if side = 'yfk' then
        for b in
            select width_bucket(p.fdatMakeDate, his) + 1 as k, sum(p.fdblAmount) as a
              from Cwgl_YfkPosting p
             where p.fstrBasis = case when trim(coalesce(cwgl_payment_basis(), '')) = '采购发票' then '采购发票' else '采购入库' end
               and p.fdatMakeDate < last
             group by 1
        loop
            sums[b.k] := b.a;
        end loop;
    elsif side = 'ysk' then
        for b in
            with t as (select cwgl_receipt_basis() as basis)
            select width_bucket(v.fdatMakedate, his) + 1 as k, sum(v.fdblSigned) as a
              from cwgl_calcysk v, t
             where coalesce(v.fbitIscheck, 0) <> 0 and coalesce(v.fstrBasis, '') in ('', t.basis) and v.fdatMakedate < last
             group by 1
        loop
            sums[b.k] := b.a;
        end loop;
    end if;
    return query
    select m.back, m.ID,
           case when m.lo > localtimestamp then 0
                else round((select sum(s.a) from unnest(sums[1:m.k]) s(a)), 2) end
      from cwgl_enterprise_month_ends(kjqj) m
     order by m.back, m.ID;
end
$$ language plpgsql stable set jit = off;

-- ---- the money accounts ----

-- What the money lines of the audited receipts, payments and transfers (cwgl_audited_money_bills)
-- moved, per bill, account (an empty one is "现金") and day entered: CwInMoney − CwOutMoney. The
-- balances add these up; a caller names the bills it wants by a condition on BillNo, which reaches
-- the money lines' bill index, and each line asks for its own bill (an index look-up per kind of
-- bill, not a pass over every bill).
create function cwgl_money_moved()
returns table (BillNo varchar, CwBankName varchar, FdatMakeDate timestamp, fdblAmount numeric) as $$
    select w.BillNo::varchar, coalesce(nullif(trim(w.CwBankName), ''), '现金')::varchar, w.FdatMakeDate::timestamp,
           sum(coalesce(w.CwInMoney, 0) - coalesce(w.CwOutMoney, 0))
      from WasteBook w
     where cwgl_bill_audited(w.BillNo)
     group by 1, 2, 3;
$$ language sql stable;

-- Works the stored money of the bills named again (every bill when keys is null): what
-- cwgl_money_moved gives for them now replaces what was stored. The source is the table's name
-- only: money lines, receipts, payments and transfers are all found by bill number.
create function cwgl_cash_moved_refresh(src varchar, keys varchar[]) returns void as $$
begin
    keys := array_remove(keys, null);
    if keys is null then
        delete from Cwgl_CashMoved;
        insert into Cwgl_CashMoved (BillNo, CwBankName, FdatMakeDate, fdblAmount)
        select m.BillNo, m.CwBankName, m.FdatMakeDate, m.fdblAmount from cwgl_money_moved() m;
    elsif cardinality(keys) > 0 then
        delete from Cwgl_CashMoved s where s.BillNo = any(keys);
        insert into Cwgl_CashMoved (BillNo, CwBankName, FdatMakeDate, fdblAmount)
        select m.BillNo, m.CwBankName, m.FdatMakeDate, m.fdblAmount from cwgl_money_moved() m where m.BillNo = any(keys);
    end if;
end
$$ language plpgsql set plan_cache_mode = force_generic_plan;

select cwgl_open_items_triggers('cwgl_cash_moved_refresh', '_CashMoved',
                                array['WasteBook', 'SaleSettleMaster', 'StockSettleMaster', 'CwTran'],
                                array['WasteBook', 'SKD', 'FKD', 'CTD'],
                                array['r.BillNo', 'r.SKD', 'r.FKD', 'r.CTD']);

select cwgl_cash_moved_refresh('', null);

analyze Cwgl_CashMoved;

-- The balance of every money account at the end of day d, as in 0089: the opening CwBalance.CwMoney
-- plus what the audited bills' money lines entered up to that day moved, read from the stored
-- rows of cwgl_money_moved; every account that has either.
create or replace function cwgl_account_balances(d date)
returns table (CwBankName varchar, fdblBalance numeric) as $$
    select coalesce(o.account, m.account)::varchar, round(coalesce(o.money, 0) + coalesce(m.amount, 0), 4)
      from (select trim(b.CwName) as account, sum(coalesce(b.CwMoney, 0)) as money from CwBalance b group by 1) o
      full join (select s.CwBankName as account, sum(s.fdblAmount) as amount
                   from Cwgl_CashMoved s
                  where s.FdatMakeDate < d + 1
                  group by 1) m on m.account = o.account;
$$ language sql stable;
