-- Receipts and payments on the server (tables in ../tables/0029_finance.sql): the line views,
-- the settlement-kind and account lists with their balances, the open-item adjustments, the
-- audit functions and the receipts' share of the customer's receivable (see README.md,
-- Receipts and payments).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per receipt line with its header. Line columns whose names the header also uses carry
-- the prefix "fd": fdstrMemo, fddblBillMoney, fdstr1..fdstr5, fddbl1..fddbl5 (fdstr4 is the
-- line's source type).
create view CWGL_SKD_VIEW as
select m.SKD, m.fstrBillType, m.fstrCustomerID, m.fstrCustomerName, m.fstrLinkMan, m.fstrLinkTel, m.fstrConsultCode,
       m.fstrRMBType, m.fdblRMBHL, m.fstrBaseRMBType, m.fdblBaseRMBHL, m.fbitFk, m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4,
       m.fdbl5, m.fdblBillMoney, m.fstrGatheringMode, m.fstrFeeType, m.fstrFeeTypeId, m.fstrMemo, m.fstr1, m.fstr2,
       m.fstr3, m.fstrBasis, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate,
       d.fintOrder, d.fstrProductID, d.fstrProductStyle, d.fstrProductName, d.fdblProductPrice, d.fdblProductMoney,
       d.fdblProductQuantity, d.fstrMemo as fdstrMemo, d.fstrproductUnit, d.SSD, d.fstrobligate1, d.fdatBillDate,
       d.fdblBillMoney as fddblBillMoney, d.fdblBalanceMoney, d.fdblSkMoney, d.fstrSrcId, d.fstrHtId, d.fstrDdId,
       d.fstrSrcOrder, d.fstrHtOrder, d.fstrDdOrder, d.fstr1 as fdstr1, d.fstr2 as fdstr2, d.fstr3 as fdstr3,
       d.fstr4 as fdstr4, d.fstr5 as fdstr5, d.fdbl1 as fddbl1, d.fdbl2 as fddbl2, d.fdbl3 as fddbl3,
       d.fdbl4 as fddbl4, d.fdbl5 as fddbl5, d.fDatGathering
  from SaleSettleMaster m
  join SaleSettleDetail d on d.SKD = m.SKD;

-- One row per payment line with its header, prefixed the same way.
create view CWGL_FKD_VIEW as
select m.FKD, m.fstrBillType, m.fstrSupplyID, m.fstrSupplyName, m.fstrLinkMan, m.fstrLinkTel, m.fstrFKD,
       m.fstrFeeType, m.fstrFeeTypeId, m.fstr5, m.fdblPaymentMoney, m.fstrRMBType, m.fdblRMBHL, m.fstrBaseRMBType,
       m.fdblBaseRMBHL, m.fbitFk, m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblBillMoney, m.fstrPaymentMode,
       m.fstrMemo, m.fstrManualID, m.fstr1, m.fstr2, m.fstrBasis, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf,
       m.fstrMakePerson, m.fdatMakeDate, m.fstrCheckPerson, m.fdatCheckDate,
       d.fintOrder, d.fstrProductID, d.fstrProductStyle, d.fstrProductName, d.fdblProductPrice, d.fdblProductMoney,
       d.fdblProductQuantity, d.fstrMemo as fdstrMemo, d.fstrproductUnit, d.CGD, d.fstrobligate1, d.fdblFKMoney,
       d.fdatBillDate, d.fdblBillMoney as fddblBillMoney, d.fdblBalanceMoney, d.fstrSrcId, d.fstrSHid, d.fstrDdId,
       d.fstr1 as fdstr1, d.fstr2 as fdstr2, d.fstr3 as fdstr3, d.fstr4 as fdstr4, d.fstr5 as fdstr5,
       d.fdbl1 as fddbl1, d.fdbl2 as fddbl2, d.fdbl3 as fddbl3, d.fdbl4 as fddbl4, d.fdbl5 as fddbl5, d.fDatGathering
  from StockSettleMaster m
  join StockSettleDetail d on d.FKD = m.FKD;

-- The receivables basis (option YbszCbm7) and the payables basis (option YbszCbm10), read as
-- the program reads them at login: a missing option or a stored NULL keeps the default
-- ("销售发票", "采购发票"); any other text than the default takes the other basis.
create function cwgl_receipt_basis() returns varchar as $$
    select case when coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm7'), '销售发票') = '销售发票'
                then '销售发票' else '送货单' end;
$$ language sql stable;

create function cwgl_payment_basis() returns varchar as $$
    select case when coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm10'), '采购发票') = '采购发票'
                then '采购发票' else '采购入库' end;
$$ language sql stable;

-- The settlement kinds for the money lines: "现金" first, then the others by code.
create function SP_Cwgl_GetFkfsList(enddate varchar default null)
returns table (SSName varchar, SSCode varchar) as $$
    select s.SSName, s.SSCode
      from SettleStyle s
     where trim(coalesce(s.SSName, '')) <> ''
     order by case when trim(s.SSName) = '现金' then 0 else 1 end, s.SSCode;
$$ language sql stable;

-- Is bill no a receipt or payment that is audited? The money lines of audited bills are the
-- ones that move the balances.
create function cwgl_bill_audited(no varchar) returns boolean as $$
    select exists (select 1 from SaleSettleMaster where SKD = no and coalesce(fbitIsCheck, 0) <> 0)
        or exists (select 1 from StockSettleMaster where FKD = no and coalesce(fbitIsCheck, 0) <> 0);
$$ language sql stable;

-- Balance of each money account as of the end of day d: the opening CwBalance.CwMoney plus
-- money in less money out of the audited bills' money lines entered up to that day. A line
-- without an account is cash ("现金").
create function cwgl_account_balances(d date)
returns table (CwBankName varchar, fdblBalance numeric) as $$
    with moved as (
        select coalesce(nullif(trim(w.CwBankName), ''), '现金') as account,
               sum(coalesce(w.CwInMoney, 0) - coalesce(w.CwOutMoney, 0)) as amount
          from WasteBook w
         where w.FdatMakeDate < d + 1 and cwgl_bill_audited(w.BillNo)
         group by 1
    ), accounts as (
        select trim(CwName) as account from CwBalance
        union
        select account from moved
    )
    select a.account::varchar,
           round(coalesce((select sum(coalesce(b.CwMoney, 0)) from CwBalance b where trim(b.CwName) = a.account), 0)
                 + coalesce((select m.amount from moved m where m.account = a.account), 0), 4)
      from accounts a;
$$ language sql stable;

-- The accounts a money line can go to, with their balance as of enddate ("yyyy-MM-dd", today
-- when empty): the banks by code, "应收票据", and for payments (stype '1') also "应付票据".
create function SP_Cwgl_GetBankList(enddate varchar default null, stype varchar default '0')
returns table (CwBankName varchar, fdblBalance numeric) as $$
declare
    d date := coalesce(nullif(trim(enddate), '')::date, current_date);
begin
    return query
    with names as (
        select coalesce(nullif(trim(b.BankName), ''), trim(b.Banks))::varchar as account, 0 as grp, b.Banks as code
          from Bank b
        union all
        select '应收票据'::varchar, 1, ''
        union all
        select '应付票据'::varchar, 2, '' where trim(coalesce(stype, '')) = '1'
    )
    select n.account, coalesce(x.fdblBalance, 0)
      from names n
      left join cwgl_account_balances(d) x on x.CwBankName = n.account
     order by n.grp, n.code;
end
$$ language plpgsql stable;

-- ---------------------------------------------------------------------------------------------
-- Open figures. Each item a receipt or payment line writes off is a (kind, key) pair; its open
-- figure lives in one column (or two) of its own row:
--   QCYS  customer's opening receivable  CustomerINIT.fdblbalancewai (basis 送货单) or Fdbl1
--   QCYF  customer's opening prepayment  the same column when negative; open is its absolute value
--   SKD   receipt advance not yet used   SaleSettleMaster.fdbl4 (audited receipts with an advance)
--   CKD   delivery note                  fdblwq2 + fdblwq3 - fdblBillMoney (audited notes); lowered on fdblwq2
--   SSD   sales invoice                  fdblBillMoney - fdblSkMoney (audited invoices); lowered by raising fdblSkMoney
--   QCYFK supplier's opening payable     SupplyINIT.Fdbl1 (basis 采购发票) or fdblbalancewai
--   FKD   payment advance not yet used   StockSettleMaster.fdbl4 (audited payments with an advance)
--   CFD   purchase invoice               fdblwqje1 (audited invoices)
--   RKD   purchase receipt               fdblwqJE2 (audited receipts); lowered on fdblwqJE1 and fdblwqJE2
-- ---------------------------------------------------------------------------------------------

-- The open figure of an item, its row locked; null when there is no such open item.
create function cwgl_lock_open(kind varchar, ref varchar, basis varchar) returns numeric as $$
declare
    v numeric;
begin
    if kind in ('QCYS', 'QCYF') then
        select case when basis = '送货单' then coalesce(fdblbalancewai, 0) else coalesce(Fdbl1, 0) end into v
          from CustomerINIT where fstrCustomerID = ref for update;
        if found and kind = 'QCYF' then
            v := -v;
        end if;
    elsif kind = 'SKD' then
        select coalesce(fdbl4, 0) into v from SaleSettleMaster
         where SKD = ref and coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitFk, 0) <> 0 for update;
    elsif kind = 'CKD' then
        select coalesce(fdblwq2, 0) + coalesce(fdblwq3, 0) - coalesce(fdblBillMoney, 0) into v from OWarehouseMaster
         where CKD = ref and coalesce(fbitIsCheck, 0) <> 0 for update;
    elsif kind = 'SSD' then
        select coalesce(fdblBillMoney, 0) - coalesce(fdblSkMoney, 0) into v from SaleBillMaster
         where SSD = ref and coalesce(fbitIsCheck, 0) <> 0 for update;
    elsif kind = 'QCYFK' then
        select case when basis = '采购发票' then coalesce(Fdbl1, 0) else coalesce(fdblbalancewai, 0) end into v
          from SupplyINIT where fstrSupplyID = ref for update;
    elsif kind = 'FKD' then
        select coalesce(fdbl4, 0) into v from StockSettleMaster
         where FKD = ref and coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitFk, 0) <> 0 for update;
    elsif kind = 'CFD' then
        select coalesce(fdblwqje1, 0) into v from Cggl_CgglFareMaster
         where CFD = ref and coalesce(fbitIsCheck, 0) <> 0 for update;
    elsif kind = 'RKD' then
        select coalesce(fdblwqJE2, 0) into v from IWarehouseMaster
         where RKD = ref and coalesce(fbitIsCheck, 0) <> 0 for update;
    end if;
    return v;
end
$$ language plpgsql;

-- Lowers the open figure of an item by amount (a negative amount raises it).
create function cwgl_lower_open(kind varchar, ref varchar, basis varchar, amount numeric) returns void as $$
begin
    if kind = 'QCYS' then
        if basis = '送货单' then
            update CustomerINIT set fdblbalancewai = coalesce(fdblbalancewai, 0) - amount where fstrCustomerID = ref;
        else
            update CustomerINIT set Fdbl1 = coalesce(Fdbl1, 0) - amount where fstrCustomerID = ref;
        end if;
    elsif kind = 'QCYF' then
        if basis = '送货单' then
            update CustomerINIT set fdblbalancewai = coalesce(fdblbalancewai, 0) + amount where fstrCustomerID = ref;
        else
            update CustomerINIT set Fdbl1 = coalesce(Fdbl1, 0) + amount where fstrCustomerID = ref;
        end if;
    elsif kind = 'SKD' then
        update SaleSettleMaster set fdbl4 = coalesce(fdbl4, 0) - amount where SKD = ref;
    elsif kind = 'CKD' then
        update OWarehouseMaster set fdblwq2 = coalesce(fdblwq2, 0) - amount where CKD = ref;
    elsif kind = 'SSD' then
        update SaleBillMaster set fdblSkMoney = coalesce(fdblSkMoney, 0) + amount where SSD = ref;
    elsif kind = 'QCYFK' then
        if basis = '采购发票' then
            update SupplyINIT set Fdbl1 = coalesce(Fdbl1, 0) - amount where fstrSupplyID = ref;
        else
            update SupplyINIT set fdblbalancewai = coalesce(fdblbalancewai, 0) - amount where fstrSupplyID = ref;
        end if;
    elsif kind = 'FKD' then
        update StockSettleMaster set fdbl4 = coalesce(fdbl4, 0) - amount where FKD = ref;
    elsif kind = 'CFD' then
        update Cggl_CgglFareMaster set fdblwqje1 = coalesce(fdblwqje1, 0) - amount where CFD = ref;
    elsif kind = 'RKD' then
        update IWarehouseMaster
           set fdblwqJE1 = coalesce(fdblwqJE1, 0) - amount, fdblwqJE2 = coalesce(fdblwqJE2, 0) - amount
         where RKD = ref;
    end if;
end
$$ language plpgsql;

-- The document an advance line is matched to: a delivery note or sales invoice (receipts), a
-- purchase invoice or purchase receipt (payments). Null when the number names none.
create function cwgl_matched_kind(side varchar, no varchar) returns varchar as $$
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

-- What bill djh (a receipt "SKD" or payment "FKD") writes off: one row per line effect, kind
-- "?" for a line that cannot be placed (an unknown source type, an advance line with an amount
-- but no matched document). Advance lines write off their source and their matched document.
create function cwgl_bill_effects(side varchar, djh varchar)
returns table (kind varchar, ref varchar, amount numeric, line integer) as $$
begin
    if side = 'SKD' then
        return query
        with l as (
            select d.fintOrder, trim(coalesce(d.fstr4, '')) as st, trim(coalesce(d.fstrSrcId, '')) as src,
                   trim(coalesce(d.fstrMemo, '')) as memo, round(coalesce(d.fdblSkMoney, 0), 4) as amt, m.fstrCustomerID
              from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
             where d.SKD = djh and round(coalesce(d.fdblSkMoney, 0), 4) <> 0
        )
        select (case l.st when '期初应收' then 'QCYS' when '期初预付' then 'QCYF' when '预收款' then 'SKD'
                          when '送货单' then 'CKD' when '销售发票' then 'SSD' else '?' end)::varchar,
               (case when l.st in ('期初应收', '期初预付') then l.fstrCustomerID else l.src end)::varchar,
               l.amt, l.fintOrder
          from l
        union all
        select coalesce(cwgl_matched_kind('SKD', l.memo), '?')::varchar, l.memo::varchar, l.amt, l.fintOrder
          from l where l.st in ('预收款', '期初预付');
    else
        return query
        with l as (
            select d.fintOrder, trim(coalesce(d.fstr4, '')) as st, trim(coalesce(d.fstrSrcId, '')) as src,
                   trim(coalesce(d.fstr1, '')) as memo, round(coalesce(d.fdblFKMoney, 0), 4) as amt, m.fstrSupplyID
              from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD
             where d.FKD = djh and round(coalesce(d.fdblFKMoney, 0), 4) <> 0
        )
        select (case when l.st = '期初应付' then 'QCYFK' when l.st = '预付款' then 'FKD' when l.st = '预收款' then 'SKD'
                     when l.st = '采购发票' then 'CFD'
                     when exists (select 1 from IWarehouseMaster r where r.RKD = l.src) then 'RKD' else '?' end)::varchar,
               (case when l.st = '期初应付' then l.fstrSupplyID else l.src end)::varchar,
               l.amt, l.fintOrder
          from l
        union all
        select coalesce(cwgl_matched_kind('FKD', l.memo), '?')::varchar, l.memo::varchar, l.amt, l.fintOrder
          from l where l.st = '预付款';
    end if;
end
$$ language plpgsql stable;

-- What bill djh writes off, item by item in key order, every item's row locked, so that two
-- bills audited at once lock their items in the same order and the second one sees what the
-- first wrote. sign 0 only checks: each item's total against its current open figure, and a
-- line that cannot be placed; answers the failure text, or null when all passes. sign 1 then
-- lowers the items, -1 raises them again (un-audit, no checks).
create function cwgl_apply_effects(side varchar, djh varchar, basis varchar, sign integer) returns varchar as $$
declare
    e record;
    avail numeric;
    kinds constant varchar[] := array['QCYS', 'QCYF', 'SKD', 'CKD', 'SSD', 'QCYFK', 'FKD', 'CFD', 'RKD'];
begin
    for e in select x.kind, x.ref, sum(x.amount) as amount, min(x.line) as line
               from cwgl_bill_effects(side, djh) x group by x.kind, x.ref order by x.kind, x.ref loop
        if e.kind = '?' then
            if sign = 0 then
                return '第' || e.line || '行没有对应单据';
            end if;
            continue;
        end if;
        avail := cwgl_lock_open(e.kind, e.ref, basis);
        if sign = 0 and (avail is null or e.amount > round(avail, 4)) then
            return '核销金额超出未清金额:' || e.ref;
        end if;
    end loop;
    if sign = 0 then
        return null;
    end if;
    for e in select x.kind, x.ref, sum(x.amount) as amount
               from cwgl_bill_effects(side, djh) x group by x.kind, x.ref order by x.kind, x.ref loop
        if e.kind = any (kinds) then
            perform cwgl_lower_open(e.kind, e.ref, basis, sign * e.amount);
        end if;
    end loop;
    return null;
end
$$ language plpgsql;

-- The bill that uses something bill djh brought, or null: an audited receipt or payment with a
-- "预收款"/"预付款" line on djh's advance, or an audited bill with a money line on a bill of
-- exchange that djh's audit put into the bills held. Answers the refusal text with its number.
create function cwgl_settle_blocker(djh varchar) returns varchar as $$
declare
    other varchar;
begin
    select d.SKD into other from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
     where trim(d.fstrSrcId) = djh and trim(d.fstr4) = '预收款' and round(coalesce(d.fdblSkMoney, 0), 4) <> 0
       and coalesce(m.fbitIsCheck, 0) <> 0 and d.SKD <> djh
     order by d.SKD limit 1;
    if other is not null then
        return '单据已被收款单调用,不能消审,请先消审收款单号：' || other;
    end if;
    select d.FKD into other from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD
     where trim(d.fstrSrcId) = djh and trim(d.fstr4) in ('预收款', '预付款') and round(coalesce(d.fdblFKMoney, 0), 4) <> 0
       and coalesce(m.fbitIsCheck, 0) <> 0 and d.FKD <> djh
     order by d.FKD limit 1;
    if other is not null then
        return '单据已被付款单调用,不能消审,请先消审付款单号：' || other;
    end if;
    select w.BillNo into other from CwBalanceDetail c
      join WasteBook w on trim(w.CwNo) = trim(c.CwNo) and trim(w.CwBankName) = trim(c.CwBankName) and w.BillNo <> djh
     where c.BillNo = djh and cwgl_bill_audited(w.BillNo)
     order by w.BillNo limit 1;
    if other is not null then
        if exists (select 1 from StockSettleMaster where FKD = other) then
            return '单据已被付款单调用,不能消审,请先消审付款单号：' || other;
        end if;
        return '单据已被收款单调用,不能消审,请先消审收款单号：' || other;
    end if;
    return null;
end
$$ language plpgsql stable;

-- The settlement kinds of a bill's money lines, in the order they were first entered.
create function cwgl_money_modes(djh varchar) returns varchar as $$
    select coalesce(string_agg(k.name, ',' order by k.first), '')
      from (select trim(CwName) as name, min(WasteID) as first from WasteBook
             where BillNo = djh and trim(coalesce(CwName, '')) <> '' group by trim(CwName)) k;
$$ language sql stable;

-- The first half of a receipt's (side "SKD") or payment's ("FKD") audit, up to audit_bill: locks
-- the bill row, then runs every test that can refuse flag "1" ("单据已审核", the approval models,
-- the money lines against fdblBillMoney, the bill numbers, the write-offs against their items)
-- or flag "0" ("单据未审核", cwgl_settle_blocker). return_value null: the audit goes on with
-- basis (flag "1" the current option, flag "0" the basis stored at audit) and returnstr ''.
-- Otherwise the procedure answers return_value and returnstr as they are, having written nothing.
create function cwgl_settle_begin(side varchar, flag varchar, kjqj varchar, djh varchar, checkperson varchar,
                                  out returnstr varchar, out return_value integer, out basis varchar) as $$
declare
    receipt constant boolean := side = 'SKD';
    held constant varchar := case when side = 'SKD' then '应收票据' else '应付票据' end;
    checked boolean;
    bill_money numeric;
    stored_basis varchar;
    n record;
begin
    returnstr := '';
    if receipt then
        select coalesce(fbitIsCheck, 0) <> 0, coalesce(fdblBillMoney, 0), fstrBasis
          into checked, bill_money, stored_basis
          from SaleSettleMaster where SKD = djh for update;
    else
        select coalesce(fbitIsCheck, 0) <> 0, coalesce(fdblBillMoney, 0), fstrBasis
          into checked, bill_money, stored_basis
          from StockSettleMaster where FKD = djh for update;
    end if;
    if not found then
        returnstr := '单据不存在';
        return_value := 1;
        return;
    end if;
    if flag = '1' then
        if checked then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        returnstr := approval_models(side, djh, checkperson, kjqj, jsonb_build_object('单据总额(元)', bill_money),
                                     case when receipt then 'SaleSettleMaster' else 'StockSettleMaster' end,
                                     case when receipt then 'fstr1' else 'fstrManualID' end);
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
        if round((select coalesce(sum(coalesce(case when receipt then CwInMoney else CwOutMoney end, 0)), 0)
                    from WasteBook where BillNo = djh), 4) <> round(bill_money, 4) then
            returnstr := case when receipt then '收款总额不正确' else '付款总额不正确' end;
            return_value := 1;
            return;
        end if;
        -- Bills of exchange: one lock per number, in number order, then (receipts) the test.
        for n in select distinct trim(CwNo) as no from WasteBook
                  where BillNo = djh and trim(coalesce(CwBankName, '')) = held order by 1 loop
            perform pg_advisory_xact_lock(hashtext('CwBalanceDetail'), hashtext(coalesce(n.no, '')));
        end loop;
        if receipt and exists (select 1 from WasteBook w
                                where w.BillNo = djh and trim(coalesce(w.CwBankName, '')) = held
                                  and (exists (select 1 from CwBalanceDetail c
                                                where trim(c.CwBankName) = held and trim(c.CwNo) = trim(w.CwNo))
                                       or exists (select 1 from WasteBook o
                                                   where o.BillNo = djh and o.WasteID <> w.WasteID
                                                     and trim(coalesce(o.CwBankName, '')) = held
                                                     and trim(o.CwNo) = trim(w.CwNo)))) then
            returnstr := '票据号码重复';
            return_value := 1;
            return;
        end if;
        basis := case when receipt then cwgl_receipt_basis() else cwgl_payment_basis() end;
        returnstr := coalesce(cwgl_apply_effects(side, djh, basis, 0), '');
    elsif flag = '0' then
        if not checked then
            returnstr := '单据未审核';
            return_value := 1;
            return;
        end if;
        returnstr := coalesce(cwgl_settle_blocker(djh), '');
        basis := coalesce(nullif(trim(stored_basis), ''),
                          case when receipt then cwgl_receipt_basis() else cwgl_payment_basis() end);
    end if;
    if returnstr <> '' then
        return_value := 1;
    end if;
end
$$ language plpgsql;

-- The second half, after audit_bill: flag "1" lowers every item the bill writes off, stores the
-- basis used and the money lines' kinds (fstrGatheringMode / fstrPaymentMode) and puts each money
-- line on the bills-held account ("应收票据" / "应付票据") whose number is not held yet into
-- CwBalanceDetail; any other flag raises the items again, clears the basis and takes the bill's
-- held bills out.
create function cwgl_settle_finish(side varchar, flag varchar, djh varchar, basis varchar) returns void as $$
declare
    held constant varchar := case when side = 'SKD' then '应收票据' else '应付票据' end;
begin
    if flag = '1' then
        perform cwgl_apply_effects(side, djh, basis, 1);
        if side = 'SKD' then
            update SaleSettleMaster set fstrBasis = basis, fstrGatheringMode = cwgl_money_modes(djh) where SKD = djh;
        else
            update StockSettleMaster set fstrBasis = basis, fstrPaymentMode = cwgl_money_modes(djh) where FKD = djh;
        end if;
        insert into CwBalanceDetail (CwNo, CwName, CwBankName, CwNoMoney, fdatDq, Fstr1, Fdbl1, BillNo)
        select trim(w.CwNo), w.CwName, held, w.money, w.fdatDq, w.fstrPjName, w.money, djh
          from (select x.*, coalesce(case when side = 'SKD' then x.CwInMoney else x.CwOutMoney end, 0) as money
                  from WasteBook x) w
         where w.BillNo = djh and trim(coalesce(w.CwBankName, '')) = held
           and not exists (select 1 from CwBalanceDetail c
                            where trim(c.CwBankName) = held and trim(c.CwNo) = trim(w.CwNo))
         order by w.WasteID;
    else
        perform cwgl_apply_effects(side, djh, basis, -1);
        if side = 'SKD' then
            update SaleSettleMaster set fstrBasis = null where SKD = djh;
        else
            update StockSettleMaster set fstrBasis = null where FKD = djh;
        end if;
        delete from CwBalanceDetail where BillNo = djh;
    end if;
end
$$ language plpgsql;

-- A receipt's or payment's whole audit: the tests, audit_bill on the bill's state text, then
-- the write-offs. SP_CALC_SKD and SP_CALC_FKD answer what this answers.
create function cwgl_settle_audit(side varchar, flag varchar, kjqj varchar, djh varchar, checkperson varchar,
                                  checkdate timestamp, out returnstr varchar, out return_value integer) as $$
declare
    basis varchar;
begin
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

-- Audit ("1") and un-audit ("0") of a receipt, in the caller's one transaction, the receipt
-- locked. Auditing refuses an audited receipt; asks the approval models (an answer hands the
-- receipt to approval); then re-checks, with every item it writes off locked in key order:
-- the money lines (CwInMoney) add up to fdblBillMoney, to 1/10000; no write-off above its item's
-- current open figure; an advance line with an amount has a matched document; a bills-receivable
-- number is not already held ("票据号码重复"). Any failure answers 1 with the text in returnstr
-- and writes nothing. Then each line lowers its item (and an advance line its matched document),
-- the basis used is stored in fstrBasis, fstrGatheringMode takes the money lines' kinds and each
-- money line on "应收票据" becomes a bill held. Un-auditing is refused while an audited bill uses
-- this receipt's advance or one of its bills; otherwise it takes all of that back with the stored
-- basis. The money lines stay.
create function SP_CALC_SKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
    select a.returnstr, a.return_value from cwgl_settle_audit('SKD', flag, kjqj, djh, checkperson, checkdate) a;
$$ language sql;

-- Audit ("1") and un-audit ("0") of a payment: as SP_CALC_SKD, on StockSettleMaster (state
-- fstrManualID), with the money lines' CwOutMoney, the payables basis, the state text
-- fstrPaymentMode and the bills payable: each money line on "应付票据" whose number is not held
-- yet becomes a bill held.
create function SP_CALC_FKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
    select a.returnstr, a.return_value from cwgl_settle_audit('FKD', flag, kjqj, djh, checkperson, checkdate) a;
$$ language sql;

-- ---------------------------------------------------------------------------------------------
-- Open-item adjustment: sets the open figure of one receivable or payable item to je and logs
-- the figure before and after in Cwgl_AlterWqLog. je must be a number ("'金额'不能为空"
-- otherwise); makedate ("yyyy-MM-dd") is the date the user gave, person the user (the login
-- role when not given).
-- ---------------------------------------------------------------------------------------------

create function cwgl_adjust_amount(je varchar) returns numeric as $$
begin
    if je is null or trim(je) !~ '^[-+]?([0-9]+(\.[0-9]*)?|\.[0-9]+)$' then
        raise exception '''金额''不能为空';
    end if;
    return round(trim(je)::numeric, 4);
end
$$ language plpgsql immutable;

create function cwgl_adjust_log(side varchar, stype varchar, cid varchar, djh varchar, p_old numeric, p_new numeric,
                                makedate varchar, person varchar) returns void as $$
begin
    insert into Cwgl_AlterWqLog (fstrSide, fstrSourceType, fstrPartyID, fstrBillNo, fdblOld, fdblNew, fdatMakeDate,
                                 fstrUser, fdatLogged)
    values (side, stype, cid, djh, p_old, p_new, coalesce(nullif(trim(makedate), '')::date, current_date),
            coalesce(nullif(trim(person), ''), session_user), localtimestamp(0));
end
$$ language plpgsql;

-- Receivable items: "期初应收" and "期初预付" (the customer's opening row on the receivables
-- basis; the prepayment is held as a negative figure), "送货单" (fdblwq2, so that
-- fdblwq2 + fdblwq3 - fdblBillMoney = je), "销售发票" (fdblSkMoney, so that
-- fdblBillMoney - fdblSkMoney = je).
create function SP_Sale_Opr_AlterWq(stype varchar, cid varchar, je varchar, djh varchar, makedate varchar,
                                    person varchar default null) returns void as $$
declare
    v_new numeric := cwgl_adjust_amount(je);
    v_old numeric;
    basis varchar := cwgl_receipt_basis();
    kind varchar := trim(coalesce(stype, ''));
begin
    if kind in ('期初应收', '期初预付') then
        select case when basis = '送货单' then coalesce(fdblbalancewai, 0) else coalesce(Fdbl1, 0) end into v_old
          from CustomerINIT where fstrCustomerID = trim(cid) for update;
        if not found then
            raise exception '单据不存在: %', kind;
        end if;
        if kind = '期初预付' then
            v_old := -v_old;
        end if;
        if basis = '送货单' then
            update CustomerINIT set fdblbalancewai = case when kind = '期初预付' then -v_new else v_new end
             where fstrCustomerID = trim(cid);
        else
            update CustomerINIT set Fdbl1 = case when kind = '期初预付' then -v_new else v_new end
             where fstrCustomerID = trim(cid);
        end if;
    elsif kind = '送货单' then
        select coalesce(fdblwq2, 0) + coalesce(fdblwq3, 0) - coalesce(fdblBillMoney, 0) into v_old
          from OWarehouseMaster where CKD = trim(djh) and fstrCustomerID = trim(cid) for update;
        if not found then
            raise exception '单据不存在: %', djh;
        end if;
        update OWarehouseMaster set fdblwq2 = v_new - coalesce(fdblwq3, 0) + coalesce(fdblBillMoney, 0)
         where CKD = trim(djh);
    elsif kind = '销售发票' then
        select coalesce(fdblBillMoney, 0) - coalesce(fdblSkMoney, 0) into v_old
          from SaleBillMaster where SSD = trim(djh) and fstrCustomerID = trim(cid) for update;
        if not found then
            raise exception '单据不存在: %', djh;
        end if;
        update SaleBillMaster set fdblSkMoney = coalesce(fdblBillMoney, 0) - v_new where SSD = trim(djh);
    else
        raise exception '源单类型不正确: %', kind;
    end if;
    perform cwgl_adjust_log('应收', kind, trim(cid), trim(djh), v_old, v_new, makedate, person);
end
$$ language plpgsql;

-- Payable items: "期初应付" (the supplier's opening row on the payables basis), "采购发票"
-- (fdblwqje1), any other source type a purchase receipt (fdblwqJE2 := je, fdblwqJE1 moved by the
-- same difference).
create function SP_Cggl_Opr_AlterWq(stype varchar, cid varchar, je varchar, djh varchar, makedate varchar,
                                    person varchar default null) returns void as $$
declare
    v_new numeric := cwgl_adjust_amount(je);
    v_old numeric;
    basis varchar := cwgl_payment_basis();
    kind varchar := trim(coalesce(stype, ''));
begin
    if kind = '期初应付' then
        select case when basis = '采购发票' then coalesce(Fdbl1, 0) else coalesce(fdblbalancewai, 0) end into v_old
          from SupplyINIT where fstrSupplyID = trim(cid) for update;
        if not found then
            raise exception '单据不存在: %', kind;
        end if;
        if basis = '采购发票' then
            update SupplyINIT set Fdbl1 = v_new where fstrSupplyID = trim(cid);
        else
            update SupplyINIT set fdblbalancewai = v_new where fstrSupplyID = trim(cid);
        end if;
    elsif kind = '采购发票' then
        select coalesce(fdblwqje1, 0) into v_old
          from Cggl_CgglFareMaster where CFD = trim(djh) and fstrSupplyID = trim(cid) for update;
        if not found then
            raise exception '单据不存在: %', djh;
        end if;
        update Cggl_CgglFareMaster set fdblwqje1 = v_new where CFD = trim(djh);
    elsif kind <> '' and kind not in ('预付款', '预收款') then
        select coalesce(fdblwqJE2, 0) into v_old
          from IWarehouseMaster where RKD = trim(djh) and fstrSupplyID = trim(cid) for update;
        if not found then
            raise exception '单据不存在: %', djh;
        end if;
        update IWarehouseMaster
           set fdblwqJE1 = coalesce(fdblwqJE1, 0) + (v_new - v_old), fdblwqJE2 = v_new
         where RKD = trim(djh);
    else
        raise exception '源单类型不正确: %', kind;
    end if;
    perform cwgl_adjust_log('应付', kind, trim(cid), trim(djh), v_old, v_new, makedate, person);
end
$$ language plpgsql;

-- A customer's receivable as of a date (README.md, Receivables): the invoice and delivery-note
-- terms of migration 0028 (receipts lower those open figures when they are audited) less the
-- advances received and not yet used.
create or replace function SP_Cwgl_YskzlfxDetail(CID varchar, JzDATE varchar, sType varchar)
returns table (FstrCustomerId varchar, QMYS numeric, DQYS numeric) as $$
declare
    opening numeric := 0;
    bills numeric := 0;
    due numeric := 0;
    advance numeric := 0;
    asof date := coalesce(nullif(trim(JzDATE), '')::date, current_date);
begin
    -- Opening term: the open part of the customer's opening balance on the basis chosen (negative
    -- for an opening prepayment). It is older than any period, so all of it is due.
    select coalesce(sum(case when sType = '送货单' then coalesce(c.fdblbalancewai, 0) else coalesce(c.Fdbl1, 0) end), 0)
      into opening
      from CustomerINIT c where c.fstrCustomerID = CID;
    if sType = '送货单' then
        -- Delivery-note term: open amounts (fdblwq2, lowered by audited receipts) of the audited
        -- notes made up to the day, due by their settlement date.
        select coalesce(sum(coalesce(o.fdblwq2, 0)), 0),
               coalesce(sum(case when o.fdatJsdate < asof + 1 then coalesce(o.fdblwq2, 0) else 0 end), 0)
          into bills, due
          from OWarehouseMaster o where o.fstrCustomerID = CID and coalesce(o.fbitIsCheck, 0) <> 0
           and o.fdatMakeDate < asof + 1;
    else
        -- Invoice term: open amounts (fdblSkMoney raised by audited receipts) of the audited
        -- invoices made up to the day (negative for a red-letter invoice), due by their
        -- settlement date.
        select coalesce(sum(coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0)), 0),
               coalesce(sum(case when s.fdatjsDate < asof + 1 then coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0)
                                 else 0 end), 0)
          into bills, due
          from SaleBillMaster s
         where s.fstrCustomerID = CID and coalesce(s.fbitIsCheck, 0) <> 0 and s.fdatMakeDate < asof + 1;
    end if;
    -- Receipt term: advances of the customer's audited receipts made up to the day and not yet
    -- used (fdbl4) lower both figures: the customer has paid them already.
    select coalesce(sum(coalesce(r.fdbl4, 0)), 0) into advance
      from SaleSettleMaster r
     where r.fstrCustomerID = CID and coalesce(r.fbitIsCheck, 0) <> 0 and coalesce(r.fbitFk, 0) <> 0
       and r.fdatMakeDate < asof + 1;
    FstrCustomerId := CID;
    QMYS := round(opening + bills - advance, 2);
    DQYS := round(opening + due - advance, 2);
    return next;
end
$$ language plpgsql stable;
