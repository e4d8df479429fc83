-- The balance of every money account at the end of day d: the opening CwBalance.CwMoney
-- plus what the audited bills' money lines entered up to that day moved, read from the stored
-- rows of cwgl_money_moved; every account that has either.
create or replace function cwgl_account_balances(d date)
returns table (CwBankName varchar, fdblBalance numeric) as $$
    select coalesce(o.account, m.account)::varchar, round(coalesce(o.money, 0) + coalesce(m.amount, 0), 4)
      from (select trim(b.CwName) as account, sum(coalesce(b.CwMoney, 0)) as money from CwBalance b group by 1) o
      full join (select s.CwBankName as account, sum(s.fdblAmount) as amount
                   from Cwgl_CashMoved s
                  where s.FdatMakeDate < d + 1
                  group by 1) m on m.account = o.account;
$$ language sql stable;
