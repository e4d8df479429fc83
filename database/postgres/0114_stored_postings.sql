-- The dashboard's payables chart reads the suppliers' payable postings from Cwgl_YfkPosting, kept
-- by statement triggers from cwgl_yfk_rows (the one definition), instead of working ten years of
-- postings through the postings view for every chart; the money accounts' balances read what the
-- audited bills moved from Cwgl_CashMoved, kept alike from cwgl_money_moved, instead of every
-- money line and every bill (see README.md, Payables reports, Receipts and payments and Business
-- dashboard).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The month-end payables read the postings of one basis made before a day.
create index Cwgl_YfkPosting_Made on Cwgl_YfkPosting (fstrBasis, fdatMakeDate) include (fdblAmount);
-- Made here as it stood then: the statement after needs it (now kept in functions/, views/).
create or replace view cwgl_calcyfk as
select cast(RKD as varchar(15)) as fstrBillNo, cast(fstrSupplyID as varchar) as fstrSupplyid,
       cast(fstrSupplyName as varchar) as fstrSupplyName, cast(fdblBillMoney as numeric) as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('入库单' as varchar(20)) as fstrBillType, cast(0 as numeric) as fdblSkMoney,
       0 as fdblKpMoney, cast(fstrMemo as varchar) as fstrmemo, cast(null as varchar) as fstr1, cast(fstr2 as varchar) as fstr2,
       cast(fdbl1 as numeric) as fdbl1, cast(fdbl2 as numeric) as fdbl2, cast(fstrMakePerson as varchar) as fstrMakePerson,
       fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus,
       cast(case when trim(coalesce(fstr4, '')) = '发外入库' then '发外入库' else '采购入库' end as varchar(20)) as fstrKind,
       fdatJsdate as fdatJsDate,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)) as fdblRkAmount,
       cast(0 as numeric(18,4)) as fdblFpAmount,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)) as fdblQpAmount
  from IWarehouseMaster
union all
select cast(RIW as varchar(15)), cast(fstrSupplyID as varchar), cast(fstrSupplyName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('退货单' as varchar(20)), cast(0 as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('采购退货' as varchar(20)), fdatJsdate,
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(0 as numeric(18,4)),
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4))
  from REIWarehouseMaster
union all
select cast(CFD as varchar(15)), cast(fstrSupplyID as varchar), cast(fstrSupplyName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('采购发票' as varchar(20)),
       cast(case when coalesce(fbitIsCheck, 0) <> 0 then coalesce(fdblBillMoney, 0) - coalesce(fdblwqje1, 0) else 0 end as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('采购发票' as varchar(20)), fdatjsDate,
       cast(0 as numeric(18,4)), cast(coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4))
  from Cggl_CgglFareMaster
union all
select cast(FKD as varchar(15)), cast(fstrSupplyID as varchar), cast(fstrSupplyName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('付款单' as varchar(20)), cast(fdblBillMoney as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('付款单' as varchar(20)), fdatMakeDate,
       cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(-coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(0 as numeric(18,4))
  from StockSettleMaster
 where coalesce(trim(fstrBillType), '') in ('', '供应商')
union all
select cast(SKD as varchar(15)), cast(fstrCustomerID as varchar), cast(fstrCustomerName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('退款单' as varchar(20)), cast(fdblBillMoney as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('退款单' as varchar(20)), fdatMakeDate,
       cast(coalesce(fdblBillMoney, 0) as numeric(18,4)), cast(coalesce(fdblBillMoney, 0) as numeric(18,4)),
       cast(0 as numeric(18,4))
  from SaleSettleMaster
 where trim(fstrBillType) = '供应商'
union all
select cast(TJD as varchar(15)), cast(fstrID as varchar), cast(fstrName as varchar), cast(fdblBILLMoney as numeric),
       fdatMakeDate, case when trim(fstrBillType) = '采购欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end,
       cast(0 as numeric),
       0, cast(fstrMemo as varchar), cast(null as varchar), cast(null as varchar),
       cast(null as numeric), cast(null as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       case when trim(fstrBillType) = '采购欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end,
       fdatMakeDate,
       cast(case when trim(fstrBillType) = '应付款' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4)),
       cast(case when trim(fstrBillType) = '应付款' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4)),
       cast(case when trim(fstrBillType) = '采购欠票' then coalesce(fdblBILLMoney, 0) else 0 end as numeric(18,4))
  from YsYfAdjust
 where trim(fstrBillType) in ('应付款', '采购欠票')
union all
select cast(SOD as varchar(15)), cast(fstrSupplyID as varchar), cast(fstrSupplyName as varchar), cast(fdblBillMoney as numeric),
       fdatMakeDate, cast('采购订单' as varchar(20)), cast(0 as numeric),
       0, cast(fstrMemo as varchar), cast(fstr1 as varchar), cast(fstr2 as varchar),
       cast(fdbl1 as numeric), cast(fdbl2 as numeric), cast(fstrMakePerson as varchar), fbitIsCheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end,
       cast('采购订单' as varchar(20)), fdatJHDate,
       cast(0 as numeric(18,4)), cast(0 as numeric(18,4)), cast(0 as numeric(18,4))
  from StockOrderMaster
union all
-- Closing a payment's unused advance (the log records its remainder before, and 0 after).
select cast(left(l.fstrBillNo, 15) as varchar(15)), cast(l.fstrPartyID as varchar), cast(p.fstrSupplyName as varchar),
       cast(coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0) as numeric),
       l.fdatMakeDate, cast('预付款结清' as varchar(20)), cast(0 as numeric),
       0, cast(null as varchar), cast(null as varchar), cast(null as varchar),
       cast(null as numeric), cast(null as numeric), cast(l.fstrUser as varchar), cast(1 as smallint), cast('已审核' as varchar(20)),
       cast('预付款结清' as varchar(20)), l.fdatMakeDate,
       cast(coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0) as numeric(18,4)),
       cast(coalesce(l.fdblOld, 0) - coalesce(l.fdblNew, 0) as numeric(18,4)), cast(0 as numeric(18,4))
  from Cwgl_AlterWqLog l
  left join Supply p on p.fstrSupplyID = l.fstrPartyID
 where l.fstrSide = '应付' and trim(l.fstrSourceType) = '预付款'
union all
-- A hand change of a receipt's or an invoice's open amount (the log records it before and after).
select cast(left(l.fstrBillNo, 15) as varchar(15)), cast(l.fstrPartyID as varchar), cast(p.fstrSupplyName as varchar),
       cast(coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0) as numeric),
       l.fdatMakeDate, cast('余额调整' as varchar(20)), cast(0 as numeric),
       0, cast(null as varchar), cast(null as varchar), cast(null as varchar),
       cast(null as numeric), cast(null as numeric), cast(l.fstrUser as varchar), cast(1 as smallint), cast('已审核' as varchar(20)),
       cast('余额调整' as varchar(20)), l.fdatMakeDate,
       cast(case when trim(l.fstrSourceType) = '采购发票' then 0
                 else coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0) end as numeric(18,4)),
       cast(case when trim(l.fstrSourceType) = '采购发票' then coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0)
                 else 0 end as numeric(18,4)),
       cast(0 as numeric(18,4))
  from Cwgl_AlterWqLog l
  left join Supply p on p.fstrSupplyID = l.fstrPartyID
 where l.fstrSide = '应付' and trim(l.fstrSourceType) in ('采购入库', '发外入库', '采购发票');
create or replace function cwgl_yfk_opening_changes(sid varchar default '')
returns table (fstrSupplyID varchar, fstrBasis varchar, fdblChange numeric) as $$
    select trim(l.fstrPartyID)::varchar, trim(l.fstrBasis)::varchar, sum(coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0))
      from Cwgl_AlterWqLog l
     where l.fstrSide = '应付' and trim(l.fstrSourceType) = '期初应付'
       and (coalesce(sid, '') = '' or l.fstrPartyID = sid)
     group by 1, 2;
$$ language sql stable;
create or replace function cwgl_yfk_posting_kinds(src varchar) returns varchar[] as $$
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
create or replace function cwgl_yfk_postings_refresh(src varchar, keys varchar[]) returns void as $$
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
create or replace function cwgl_yfk_rows(stype varchar, sid varchar default '')
returns table (fstrSupplyID varchar, fstrSupplyName varchar, fstrKind varchar, fstrBillNo varchar,
               fdatMakeDate timestamp, fdatJsDate timestamp, fdblBillMoney numeric, fdblAmount numeric,
               fdblQp numeric) as $$
    select trim(v.fstrSupplyid)::varchar, v.fstrSupplyName::varchar, v.fstrKind::varchar, v.fstrBillNo::varchar,
           v.fdatMakedate::timestamp, coalesce(v.fdatJsDate, v.fdatMakedate)::timestamp, v.fdblBillMoney::numeric,
           case when trim(coalesce(stype, '')) = '采购发票' then v.fdblFpAmount else v.fdblRkAmount end,
           v.fdblQpAmount
      from cwgl_calcyfk v
     where coalesce(v.fbitIscheck, 0) <> 0
       and v.fstrBillType <> '采购订单'
       and (v.fstrBillType <> '余额调整'
            or case when trim(coalesce(stype, '')) = '采购发票' then v.fdblFpAmount else v.fdblRkAmount end <> 0)
       and (coalesce(sid, '') = '' or v.fstrSupplyid = sid)
    union all
    select o.sid, o.sname, '期初应付'::varchar, ''::varchar, cwgl_yfk_opening_date(), cwgl_yfk_opening_date(),
           o.bill, o.amount, o.qp
      from (select trim(i.fstrSupplyID)::varchar as sid, i.fstrSupplyName::varchar as sname, coalesce(i.fdblQmsl, 0) as bill,
                   coalesce(i.fdblQmsl, 0)
                   + case when trim(coalesce(stype, '')) = '采购发票' then 0 else coalesce(i.fdblQmykp, 0) end
                   + coalesce((select sum(c.fdblChange) from cwgl_yfk_opening_changes(i.fstrSupplyID) c
                                where c.fstrBasis = case when trim(coalesce(stype, '')) = '采购发票' then '采购发票'
                                                         else '采购入库' end), 0) as amount,
                   coalesce(i.fdblQmykp, 0) as qp
              from SupplyINIT i
             where coalesce(sid, '') = '' or i.fstrSupplyID = sid) o
     where o.amount <> 0 or o.qp <> 0;
$$ language sql stable;
-- (end of what the statement after needs)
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

-- The postings there are now.
select cwgl_yfk_postings_refresh(s, null) from unnest(array['RKD', 'CFD', 'RIW', 'TJD', 'FKD', 'SKD', 'LOG', 'INIT']::varchar[]) s;

analyze Cwgl_YfkPosting;

-- ---- the money accounts ----
-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function cwgl_audited_money_bills() returns table (no varchar) as $$
    select SKD::varchar from SaleSettleMaster where coalesce(fbitIsCheck, 0) <> 0
    union all
    select FKD::varchar from StockSettleMaster where coalesce(fbitIsCheck, 0) <> 0
    union all
    select CTD::varchar from CwTran where coalesce(fbitIscheck, 0) <> 0;
$$ language sql stable;
create or replace function cwgl_cash_moved_refresh(src varchar, keys varchar[]) returns void as $$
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
create or replace function cwgl_bill_audited(no varchar) returns boolean as $$
    select exists (select 1 from cwgl_audited_money_bills() b where b.no = cwgl_bill_audited.no);
$$ language sql stable;
create or replace function cwgl_money_moved()
returns table (BillNo varchar, CwBankName varchar, FdatMakeDate timestamp, fdblAmount numeric) as $$
    select w.BillNo::varchar, coalesce(nullif(trim(w.CwBankName), ''), '现金')::varchar, w.FdatMakeDate::timestamp,
           sum(coalesce(w.CwInMoney, 0) - coalesce(w.CwOutMoney, 0))
      from WasteBook w
     where cwgl_bill_audited(w.BillNo)
     group by 1, 2, 3;
$$ language sql stable;
-- (end of what the statement after needs)
select cwgl_open_items_triggers('cwgl_cash_moved_refresh', '_CashMoved',
                                array['WasteBook', 'SaleSettleMaster', 'StockSettleMaster', 'CwTran'],
                                array['WasteBook', 'SKD', 'FKD', 'CTD'],
                                array['r.BillNo', 'r.SKD', 'r.FKD', 'r.CTD']);

select cwgl_cash_moved_refresh('', null);

analyze Cwgl_CashMoved;
