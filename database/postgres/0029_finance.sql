-- Receipts and payments on the server (tables in ../tables/0029_finance.sql): the line views,
-- the settlement-kind and account lists with their balances, the open-item adjustments and the
-- receipts' share of the customer's receivable (see README.md,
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
