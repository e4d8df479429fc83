-- The money bills whose lines count in the balances: the audited receipts, payments and
-- transfers. One bill is asked for by cwgl_bill_audited; the balances of every account take the
-- whole set at once (one pass over the bills instead of three look-ups per money line).
create or replace function cwgl_audited_money_bills() returns table (no varchar) as $$
    select SKD::varchar from SaleSettleMaster where coalesce(fbitIsCheck, 0) <> 0
    union all
    select FKD::varchar from StockSettleMaster where coalesce(fbitIsCheck, 0) <> 0
    union all
    select CTD::varchar from CwTran where coalesce(fbitIscheck, 0) <> 0;
$$ language sql stable;
