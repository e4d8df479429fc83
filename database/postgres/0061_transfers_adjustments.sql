-- Cash and bank transfers (CTD, CwTran) and receivable/payable adjustments (TJD, YsYfAdjust):
-- their audits, the account balances the transfer card shows, and the adjustments' term of the
-- receivable figures. See README.md, Transfers and adjustments.

-- An audited transfer's money lines move the balances as a receipt's or payment's do.
create or replace function cwgl_bill_audited(no varchar) returns boolean as $$
    select exists (select 1 from SaleSettleMaster where SKD = no and coalesce(fbitIsCheck, 0) <> 0)
        or exists (select 1 from StockSettleMaster where FKD = no and coalesce(fbitIsCheck, 0) <> 0)
        or exists (select 1 from CwTran where CTD = no and coalesce(fbitIscheck, 0) <> 0);
$$ language sql stable;

-- Every money account with its balance at the end of ENDDATE ("yyyy-MM-dd", today when empty):
-- cash first, then the banks by code, the bills receivable and payable, then any other account.
create function SP_CW_BALANCEall(ENDDATE varchar default null)
returns table (CwName varchar, CwMoney numeric) as $$
    select b.CwBankName::varchar, round(b.fdblBalance, 2)
      from cwgl_account_balances(coalesce(nullif(trim(ENDDATE), '')::date, current_date)) b
     order by case when b.CwBankName = '现金' then 0
                   when exists (select 1 from Bank k where coalesce(nullif(trim(k.BankName), ''), trim(k.Banks)) = b.CwBankName) then 1
                   when b.CwBankName = '应收票据' then 2
                   when b.CwBankName = '应付票据' then 3
                   else 4 end,
              (select min(k.Banks) from Bank k where coalesce(nullif(trim(k.BankName), ''), trim(k.Banks)) = b.CwBankName),
              b.CwBankName;
$$ language sql stable;

-- The two accounts a transfer moves money between, by its kind: out of "from", into "into".
create function cwgl_transfer_accounts(kind varchar, inbank varchar, outbank varchar,
                                       out from_account varchar, out into_account varchar, out held varchar) as $$
begin
    held := null;
    case trim(coalesce(kind, ''))
        when '现金解款' then from_account := '现金'; into_account := trim(inbank);
        when '现金支票' then from_account := trim(outbank); into_account := '现金';
        when '银行入帐' then from_account := '应收票据'; into_account := trim(inbank); held := '应收票据';
        when '银行划帐' then from_account := trim(outbank); into_account := '应付票据'; held := '应付票据';
        else from_account := trim(outbank); into_account := trim(inbank);
    end case;
end
$$ language plpgsql immutable;

-- Audit ("1") and un-audit ("0") of a transfer. The audit writes two money lines under the
-- transfer's number: the amount out of one account and into the other, both carrying the bill
-- number CwNo. A bill receivable paid into a bank ("银行入帐") or a bill payable settled
-- ("银行划帐") must be held and not used yet by another audited transfer (or, for a bill
-- receivable, an audited payment); the test runs under the bill number's lock, the lock the
-- receipt and payment audits take, so two audits of the same bill cannot both pass. Un-audit
-- deletes the money lines. No approval model applies to transfers.
create function SP_CALC_CTD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    t CwTran;
    acc record;
    amount numeric;
    no varchar;
    other varchar;
begin
    returnstr := '';
    return_value := 1;
    select * into t from CwTran where CTD = djh for update;
    if not found then
        returnstr := '单据不存在';
        return;
    end if;
    perform audit_period_guard('CwTran', 'CTD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(t.fbitIscheck, 0) <> 0 then
            returnstr := '单据已审核';
            return;
        end if;
        amount := round(coalesce(t.CwTranMoney, 0), 4);
        if amount = 0 then
            returnstr := '转帐金额不为空';
            return;
        end if;
        if trim(coalesce(t.CwName, '')) = '' then
            returnstr := '转帐方式不为空';
            return;
        end if;
        select * into acc from cwgl_transfer_accounts(t.CwName, t.CwInBankName, t.CwOutBankName);
        if coalesce(acc.into_account, '') = '' then
            returnstr := '入帐银行不为空';
            return;
        end if;
        if coalesce(acc.from_account, '') = '' then
            returnstr := '付款银行不为空';
            return;
        end if;
        no := trim(coalesce(t.CwNo, ''));
        if acc.held is not null then
            if no = '' then
                returnstr := '''票据号码''不能为空';
                return;
            end if;
            perform pg_advisory_xact_lock(hashtext('CwBalanceDetail'), hashtext(no));
            if not exists (select 1 from CwBalanceDetail c where trim(c.CwBankName) = acc.held and trim(c.CwNo) = no) then
                returnstr := '票据不存在：' || no;
                return;
            end if;
            select w.BillNo into other from WasteBook w
             where trim(w.CwNo) = no and trim(coalesce(w.CwBankName, '')) = acc.held and w.BillNo <> djh
               and (exists (select 1 from CwTran c where c.CTD = w.BillNo and coalesce(c.fbitIscheck, 0) <> 0)
                    or (acc.held = '应收票据'
                        and exists (select 1 from StockSettleMaster p where p.FKD = w.BillNo and coalesce(p.fbitIsCheck, 0) <> 0)))
             order by w.BillNo limit 1;
            if other is not null then
                returnstr := '票据已被使用,单据号：' || other;
                return;
            end if;
        end if;
        update CwTran set fbitIscheck = 1, fstrCheckPerson = checkperson, fdatCheckDate = checkdate where CTD = djh;
        delete from WasteBook where BillNo = djh;
        insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney,
                               CwbalanceMoney, fstrMakePerson, fstrMakePersonID, fstr1)
        values (djh, t.FdatMakeDate, t.fstr1, trim(t.CwName), acc.from_account, nullif(no, ''), 0, amount, 0,
                t.fstrMakePerson, t.fstrMakePersonID, '0'),
               (djh, t.FdatMakeDate, t.fstr1, trim(t.CwName), acc.into_account, nullif(no, ''), amount, 0, 0,
                t.fstrMakePerson, t.fstrMakePersonID, '0');
        return_value := 0;
    elsif flag = '0' then
        if coalesce(t.fbitIscheck, 0) = 0 then
            returnstr := '单据未审核';
            return;
        end if;
        update CwTran set fbitIscheck = 0 where CTD = djh;
        delete from WasteBook where BillNo = djh;
        return_value := 0;
    else
        raise exception '[AUDIT_FLAG] 审核标志不正确: %', coalesce(flag, '');
    end if;
end
$$ language plpgsql;

-- Audit ("1") and un-audit ("0") of an adjustment: only its flag, checker and check date. What
-- an audited adjustment means is read where the figures are worked out (cwgl_adjustment_sum).
-- No approval model applies to adjustments.
create function SP_CALC_TJD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    a YsYfAdjust;
begin
    returnstr := '';
    return_value := 1;
    select * into a from YsYfAdjust where TJD = djh for update;
    if not found then
        returnstr := '单据不存在';
        return;
    end if;
    perform audit_period_guard('YsYfAdjust', 'TJD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(a.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return;
        end if;
        if round(coalesce(a.fdblBILLMoney, 0), 4) = 0 then
            returnstr := '金额不为空';
            return;
        end if;
        if trim(coalesce(a.fstrBillType, '')) not in ('应收款', '应付款', '销售欠票', '采购欠票') then
            returnstr := '调整类型不为空';
            return;
        end if;
        update YsYfAdjust set fbitIsCheck = 1, fstrCheckPerson = checkperson, fdatCheckDate = checkdate where TJD = djh;
        return_value := 0;
    elsif flag = '0' then
        if coalesce(a.fbitIsCheck, 0) = 0 then
            returnstr := '单据未审核';
            return;
        end if;
        update YsYfAdjust set fbitIsCheck = 0 where TJD = djh;
        return_value := 0;
    else
        raise exception '[AUDIT_FLAG] 审核标志不正确: %', coalesce(flag, '');
    end if;
end
$$ language plpgsql;

-- The signed total of the audited adjustments of one kind ("应收款", "应付款", "销售欠票",
-- "采购欠票") for a customer or supplier, made up to the end of day asof. A positive amount
-- raises the figure, a negative one lowers it.
create function cwgl_adjustment_sum(p_kind varchar, p_id varchar, p_asof date) returns numeric as $$
    select coalesce(sum(coalesce(a.fdblBILLMoney, 0)), 0)
      from YsYfAdjust a
     where trim(a.fstrBillType) = p_kind and trim(a.fstrID) = trim(p_id)
       and coalesce(a.fbitIsCheck, 0) <> 0 and a.fdatMakeDate < p_asof + 1;
$$ language sql stable;

-- Audited transfers and adjustments cannot be deleted: un-audit first.
create function cwgl_single_bill_delete_guard() returns trigger as $$
begin
    if coalesce((to_jsonb(old) ->> 'fbitischeck')::integer, 0) <> 0 then
        raise exception '[BILL_AUDITED] 单据:%审核后不能删除', trim(to_jsonb(old) ->> lower(TG_ARGV[0]));
    end if;
    return old;
end
$$ language plpgsql;

create trigger CwTran_DeleteGuard before delete on CwTran
    for each row execute function cwgl_single_bill_delete_guard('CTD');
create trigger YsYfAdjust_DeleteGuard before delete on YsYfAdjust
    for each row execute function cwgl_single_bill_delete_guard('TJD');

-- The receivable figures with the adjustments' term: an audited "应收款" adjustment made up to
-- JzDATE adds its signed amount to QMYS and, having no settlement date, to DQYS, on both bases.
create or replace function SP_Cwgl_YskzlfxDetail(CID varchar, JzDATE varchar, sType varchar)
returns table (FstrCustomerId varchar, QMYS numeric, DQYS numeric) as $$
declare
    opening numeric := 0;
    bills numeric := 0;
    due numeric := 0;
    ret_bills numeric := 0;
    ret_due numeric := 0;
    advance numeric := 0;
    adjusted numeric := 0;
    asof date := coalesce(nullif(trim(JzDATE), '')::date, current_date);
begin
    select coalesce(sum(case when sType = '送货单' then coalesce(c.fdblbalancewai, 0) else coalesce(c.Fdbl1, 0) end), 0)
      into opening
      from CustomerINIT c where c.fstrCustomerID = CID;
    if sType = '送货单' then
        select coalesce(sum(coalesce(o.fdblwq2, 0)), 0),
               coalesce(sum(case when o.fdatJsdate < asof + 1 then coalesce(o.fdblwq2, 0) else 0 end), 0)
          into bills, due
          from OWarehouseMaster o where o.fstrCustomerID = CID and coalesce(o.fbitIsCheck, 0) <> 0
           and o.fdatMakeDate < asof + 1;
        select coalesce(sum(coalesce(r.fdblwq2, 0)), 0),
               coalesce(sum(case when r.fdatJsdate < asof + 1 then coalesce(r.fdblwq2, 0) else 0 end), 0)
          into ret_bills, ret_due
          from ReOWarehouseMaster r where r.fstrCustomerID = CID and coalesce(r.fbitIsCheck, 0) <> 0
           and r.fdatMakeDate < asof + 1;
    else
        select coalesce(sum(coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0)), 0),
               coalesce(sum(case when s.fdatjsDate < asof + 1 then coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0)
                                 else 0 end), 0)
          into bills, due
          from SaleBillMaster s
         where s.fstrCustomerID = CID and coalesce(s.fbitIsCheck, 0) <> 0 and s.fdatMakeDate < asof + 1;
    end if;
    select coalesce(sum(coalesce(r.fdbl4, 0)), 0) into advance
      from SaleSettleMaster r
     where r.fstrCustomerID = CID and coalesce(r.fbitIsCheck, 0) <> 0 and coalesce(r.fbitFk, 0) <> 0
       and r.fdatMakeDate < asof + 1;
    adjusted := cwgl_adjustment_sum('应收款', CID, asof);
    FstrCustomerId := CID;
    QMYS := round(opening + bills + ret_bills - advance + adjusted, 2);
    DQYS := round(opening + due + ret_due - advance + adjusted, 2);
    return next;
end
$$ language plpgsql stable;
