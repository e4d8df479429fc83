-- A receipt's or payment's whole audit; auditing also refuses a line on a bill of the
-- other basis (cwgl_other_basis_line), before the approval models are asked and before anything
-- is written.
create or replace function cwgl_settle_audit(side varchar, flag varchar, kjqj varchar, djh varchar, checkperson varchar,
                                             checkdate timestamp, out returnstr varchar, out return_value integer) as $$
declare
    basis varchar;
    checked boolean;
begin
    if side = 'SKD' then
        select coalesce(fbitIsCheck, 0) <> 0 into checked from SaleSettleMaster where SKD = djh for update;
        perform audit_period_guard('SaleSettleMaster', 'SKD', flag, djh, checkdate);
    else
        select coalesce(fbitIsCheck, 0) <> 0 into checked from StockSettleMaster where FKD = djh for update;
        perform audit_period_guard('StockSettleMaster', 'FKD', flag, djh, checkdate);
    end if;
    if flag = '1' and not coalesce(checked, true) then
        -- A write-off whose money is against its bill's balance is refused before anything is written.
        perform money_line_guard(side, djh);
        returnstr := cwgl_other_basis_line(side, djh,
                                           case when side = 'SKD' then cwgl_receipt_basis() else cwgl_payment_basis() end);
        if returnstr is not null then
            return_value := 1;
            return;
        end if;
    end if;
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
