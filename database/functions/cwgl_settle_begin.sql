-- The first half of a receipt's (side "SKD") or payment's ("FKD") audit, up to audit_bill: locks
-- the bill row, then runs every test that can refuse flag "1" ("单据已审核", the approval models,
-- the money lines against fdblBillMoney, the bill numbers, the write-offs against their items)
-- or flag "0" ("单据未审核", cwgl_settle_blocker). return_value null: the audit goes on with
-- basis (flag "1" the current option, flag "0" the basis stored at audit) and returnstr ''.
-- Otherwise the procedure answers return_value and returnstr as they are, having written nothing.
create or replace function cwgl_settle_begin(side varchar, flag varchar, kjqj varchar, djh varchar, checkperson varchar,
                                  out returnstr varchar, out return_value integer, out basis varchar) as $$
declare
    receipt constant boolean := side = 'SKD';
    held constant varchar := case when side = 'SKD' then '应收票据' else '应付票据' end;
    checked boolean;
    bill_money numeric;
    stored_basis varchar;
    n record;
    dup_no varchar;
    dup_held boolean;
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
            returnstr := case when receipt then '收款总额不正确,详情:收款单 单号' else '付款总额不正确,详情:付款单 单号' end
                         || trim(djh) || ' 单据总额' || trim_scale(round(bill_money, 4)) || ',明细合计'
                         || trim_scale(round((select coalesce(sum(coalesce(case when receipt then CwInMoney else CwOutMoney end, 0)), 0)
                                                from WasteBook where BillNo = djh), 4));
            return_value := 1;
            return;
        end if;
        -- Bills of exchange: one lock per number, in number order, then (receipts) the test.
        for n in select distinct trim(CwNo) as no from WasteBook
                  where BillNo = djh and trim(coalesce(CwBankName, '')) = held order by 1 loop
            perform pg_advisory_xact_lock(hashtext('CwBalanceDetail'), hashtext(coalesce(n.no, '')));
        end loop;
        -- The refusal names the receipt, the number and where it is held already.
        if receipt then
            select trim(w.CwNo),
                   exists (select 1 from CwBalanceDetail c where trim(c.CwBankName) = held and trim(c.CwNo) = trim(w.CwNo))
              into dup_no, dup_held
              from WasteBook w
             where w.BillNo = djh and trim(coalesce(w.CwBankName, '')) = held
               and (exists (select 1 from CwBalanceDetail c
                             where trim(c.CwBankName) = held and trim(c.CwNo) = trim(w.CwNo))
                    or exists (select 1 from WasteBook o
                                where o.BillNo = djh and o.WasteID <> w.WasteID
                                  and trim(coalesce(o.CwBankName, '')) = held
                                  and trim(o.CwNo) = trim(w.CwNo)))
             order by 1
             limit 1;
            if found then
                returnstr := '票据号码重复,详情:收款单 单号' || trim(djh) || ' 票据号码' || coalesce(dup_no, '')
                             || case when dup_held then ',已在应收票据中' else ',本单中出现两次' end;
                return_value := 1;
                return;
            end if;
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
