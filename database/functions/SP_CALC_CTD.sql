-- Audit ("1") and un-audit ("0") of a transfer. The audit writes two money lines under the
-- transfer's number: the amount out of one account and into the other, both carrying the bill
-- number CwNo. A bill receivable paid into a bank ("银行入帐") or a bill payable settled
-- ("银行划帐") must be held and not used yet by another audited transfer (or, for a bill
-- receivable, an audited payment); the test runs under the bill number's lock, the lock the
-- receipt and payment audits take, so two audits of the same bill cannot both pass. Un-audit
-- deletes the money lines. No approval model applies to transfers.
create or replace function SP_CALC_CTD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    t CwTran;
    acc record;
    amount numeric;
    no varchar;
    other varchar;
    road text;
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
        -- The transfer's two money lines are its audited lines (WasteBook_AuditedLines): written
        -- on the audit road with the flag that makes them so.
        road := audit_road_open();
        update CwTran set fbitIscheck = 1, fstrCheckPerson = checkperson, fdatCheckDate = checkdate where CTD = djh;
        delete from WasteBook where BillNo = djh;
        insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney,
                               CwbalanceMoney, fstrMakePerson, fstrMakePersonID, fstr1)
        values (djh, t.FdatMakeDate, t.fstr1, trim(t.CwName), acc.from_account, nullif(no, ''), 0, amount, 0,
                t.fstrMakePerson, t.fstrMakePersonID, '0'),
               (djh, t.FdatMakeDate, t.fstr1, trim(t.CwName), acc.into_account, nullif(no, ''), amount, 0, 0,
                t.fstrMakePerson, t.fstrMakePersonID, '0');
        perform audit_road_close(road);
        return_value := 0;
    elsif flag = '0' then
        if coalesce(t.fbitIscheck, 0) = 0 then
            returnstr := '单据未审核';
            return;
        end if;
        road := audit_road_open();
        update CwTran set fbitIscheck = 0 where CTD = djh;
        delete from WasteBook where BillNo = djh;
        perform audit_road_close(road);
        return_value := 0;
    else
        raise exception '[AUDIT_FLAG] 审核标志不正确: %', coalesce(flag, '');
    end if;
end
$$ language plpgsql;
