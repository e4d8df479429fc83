-- The accounts a money line can go to, with their balance as of enddate ("yyyy-MM-dd", today
-- when empty): the banks by code, "应收票据", and for payments (stype '1') also "应付票据".
create or replace function SP_Cwgl_GetBankList(enddate varchar default null, stype varchar default '0')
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
