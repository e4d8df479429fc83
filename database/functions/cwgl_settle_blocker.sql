-- The bill that uses something bill djh brought, or null: an audited receipt or payment with a
-- "预收款"/"预付款" line on djh's advance, or an audited bill with a money line on a bill of
-- exchange that djh's audit put into the bills held. Answers the refusal text with its number.
create or replace function cwgl_settle_blocker(djh varchar) returns varchar as $$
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
