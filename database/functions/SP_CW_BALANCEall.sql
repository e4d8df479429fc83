-- Every money account with its balance at the end of ENDDATE ("yyyy-MM-dd", today when empty):
-- cash first, then the banks by code, the bills receivable and payable, then any other account.
create or replace function SP_CW_BALANCEall(ENDDATE varchar default null)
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
