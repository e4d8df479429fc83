-- The money lines of the audited receipts, payments and transfers on the accounts named (an
-- empty account name is cash, as in cwgl_account_balances) from STARTDATE to the end of ENDDATE,
-- after a row "期初余额" with the accounts' balance before STARTDATE; each row carries the running
-- balance CwbalanceMoney, so the last one is SP_CW_BALANCEall's balance at ENDDATE.
create or replace function cwgl_journal(accounts varchar[], STARTDATE varchar, ENDDATE varchar)
returns table (IDS bigint, FdatMakeDate timestamp, fstrMemo varchar, CwName varchar, CwBankName varchar, CwNo varchar,
               CwInMoney numeric, CwOutMoney numeric, CwbalanceMoney numeric, fstrMakePerson varchar, BillNo varchar) as $$
    with b as (
        select cast(nullif(trim(STARTDATE), '') as date) as s, cast(nullif(trim(ENDDATE), '') as date) + 1 as e
    ), opening as (
        select coalesce(sum(x.fdblBalance), 0) as amt
          from b, cwgl_account_balances(b.s - 1) x
         where x.CwBankName = any (accounts)
    ), lines as (
        select w.*, row_number() over (order by w.FdatMakeDate, w.BillNo, w.WasteID) as n
          from WasteBook w, b
         where coalesce(nullif(trim(w.CwBankName), ''), '现金') = any (accounts)
           and w.FdatMakeDate >= b.s and w.FdatMakeDate < b.e and cwgl_bill_audited(w.BillNo)
    )
    select 0::bigint, (select s from b)::timestamp, '期初余额'::varchar, null::varchar, null::varchar, null::varchar,
           null::numeric, null::numeric, round(o.amt, 2), null::varchar, null::varchar
      from opening o
    union all
    select l.n, l.FdatMakeDate, l.fstrMemo, l.CwName, l.CwBankName, l.CwNo, round(coalesce(l.CwInMoney, 0), 2),
           round(coalesce(l.CwOutMoney, 0), 2),
           round(o.amt + sum(coalesce(l.CwInMoney, 0) - coalesce(l.CwOutMoney, 0)) over (order by l.n), 2),
           l.fstrMakePerson, l.BillNo
      from lines l, opening o
     order by 1;
$$ language sql stable;
