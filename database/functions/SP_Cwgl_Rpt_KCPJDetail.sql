-- The bills of exchange still held in account Stype ("应收票据" or "应付票据"): the rows of
-- CwBalanceDetail no audited transfer (nor, for a bill receivable, an audited payment) has a money
-- line on, by due date; the date range, when given, bounds the day the bill came in (typed opening
-- rows, which have no bill, always show).
create or replace function SP_Cwgl_Rpt_KCPJDetail(StartDate varchar default '', EndDate varchar default '', Stype varchar default '应收票据')
returns table (FdatDqDate timestamp, CwName varchar, CwNo varchar, fstrPjMemo varchar, fstrMemo varchar, CwInMoney numeric,
               fstrMakePerson varchar, BillNo varchar, FdatMakeDate timestamp) as $$
    select d.fdatDq::timestamp, d.CwName::varchar, d.CwNo::varchar, d.Fstr1::varchar, w.fstrMemo::varchar,
           round(coalesce(d.CwNoMoney, 0), 2), w.fstrMakePerson::varchar, d.BillNo::varchar, w.FdatMakeDate::timestamp
      from CwBalanceDetail d
      left join lateral (select x.fstrMemo, x.fstrMakePerson, x.FdatMakeDate from WasteBook x
                          where x.BillNo = d.BillNo and x.CwNo = d.CwNo order by x.WasteID limit 1) w on true
     where d.CwBankName = trim(coalesce(Stype, ''))
       and not exists (select 1 from WasteBook u
                        where coalesce(u.CwNo, '') <> '' and u.CwNo = d.CwNo and cwgl_bill_audited(u.BillNo)
                          and (substr(u.BillNo, 1, 1) = 'C' or (d.CwBankName = '应收票据' and substr(u.BillNo, 1, 1) = 'F')))
       and (coalesce(d.BillNo, '') = '' or w.FdatMakeDate is null
            or ((nullif(trim(StartDate), '') is null or w.FdatMakeDate >= cast(StartDate as date))
                and (nullif(trim(EndDate), '') is null or w.FdatMakeDate < cast(EndDate as date) + 1)))
     order by d.fdatDq, d.CwNo;
$$ language sql stable;
alter function SP_Cwgl_Rpt_KCPJDetail set jit = off;
