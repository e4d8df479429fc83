-- The second half, after audit_bill: flag "1" lowers every item the bill writes off, stores the
-- basis used and the money lines' kinds (fstrGatheringMode / fstrPaymentMode) and puts each money
-- line on the bills-held account ("应收票据" / "应付票据") whose number is not held yet into
-- CwBalanceDetail; any other flag raises the items again, clears the basis and takes the bill's
-- held bills out.
create or replace function cwgl_settle_finish(side varchar, flag varchar, djh varchar, basis varchar) returns void as $$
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
