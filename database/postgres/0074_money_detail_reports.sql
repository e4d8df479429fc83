-- Receipt and payment details and the fee analysis: one row per money line of a receipt or
-- payment with its bill's header, the fee sums of a date range and the monthly curve of one fee.
-- See README.md, Money details and fee analysis.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per money line of a payment: every column of the payment header, then the money line's
-- own (its id, kind, account, bill-of-exchange number, amounts, bill memo and due date). The
-- money line's make date, maker and memo are the header's.
create view Cwgl_FKD_WBK_VIEW as
select m.*, w.WasteID, w.CwName, w.CwBankName, w.CwNo, w.CwInMoney, w.CwOutMoney, w.fstrPjName, w.fdatDq
  from StockSettleMaster m
  join WasteBook w on w.BillNo = m.FKD;

-- The same for receipts.
create view Cwgl_SKD_WBK_VIEW as
select m.*, w.WasteID, w.CwName, w.CwBankName, w.CwNo, w.CwInMoney, w.CwOutMoney, w.fstrPjName, w.fdatDq
  from SaleSettleMaster m
  join WasteBook w on w.BillNo = m.SKD;

-- The fee name a payment line counts under: its payment's fee type, trimmed; a payment without
-- one counts under "未分类".
create function cwgl_fee_name(fee varchar) returns varchar as $$
    select coalesce(nullif(trim(fee), ''), '未分类')::varchar;
$$ language sql immutable;

-- The fee sums: the paid amounts (CwOutMoney) of the money lines of audited payments made on or
-- after STARTDATE and before ENDDATE (the day after the last day shown), one row per fee name
-- (ID) with its amount (Ratio, rounded to cents), by name. An empty date leaves that side open.
create function SP_Cwgl_Rpt_Fyfx(STARTDATE varchar default '', ENDDATE varchar default '')
returns table (ID varchar, Ratio numeric) as $$
    select cwgl_fee_name(v.fstrFeeType), round(sum(coalesce(v.CwOutMoney, 0)), 2)
      from Cwgl_FKD_WBK_VIEW v
     where coalesce(v.fbitIsCheck, 0) <> 0
       and (nullif(trim(STARTDATE), '') is null or v.fdatMakeDate >= cast(STARTDATE as date))
       and (nullif(trim(ENDDATE), '') is null or v.fdatMakeDate < cast(ENDDATE as date))
     group by 1
     order by 1;
$$ language sql stable;

-- The monthly curve of one fee: twelve rows, the account period kjqj ("YYYYMM") and the eleven
-- before it, oldest first; ID the period, Ratio what SP_Cwgl_Rpt_Fyfx gives that fee over the
-- period's days (AccountPeriod's fdatStart to fdatEnd; the calendar month when the period has no
-- row), 0 for a period without payments.
create function SP_Cwgl_Rpt_FyfxDetail(kjqj varchar, sName varchar default '')
returns table (ID varchar, Ratio numeric) as $$
declare
    last_month date;
begin
    if coalesce(kjqj, '') !~ '^[0-9]{4}(0[1-9]|1[0-2])$' then
        raise exception '[BAD_PERIOD] 会计期间不正确: %', coalesce(kjqj, '');
    end if;
    last_month := to_date(kjqj || '01', 'YYYYMMDD');
    return query
    with months as (
        select to_char(g.m, 'YYYYMM')::varchar as period,
               coalesce(cast(p.fdatStart as date), cast(g.m as date)) as from_day,
               coalesce(cast(p.fdatEnd as date) + 1, cast(g.m + interval '1 month' as date)) as to_day
          from generate_series(cast(last_month - interval '11 months' as timestamp), cast(last_month as timestamp),
                               interval '1 month') as g(m)
          left join AccountPeriod p on p.fstrPeriodID = to_char(g.m, 'YYYYMM')
    )
    select mo.period,
           coalesce((select round(sum(coalesce(v.CwOutMoney, 0)), 2)
                       from Cwgl_FKD_WBK_VIEW v
                      where coalesce(v.fbitIsCheck, 0) <> 0
                        and v.fdatMakeDate >= mo.from_day and v.fdatMakeDate < mo.to_day
                        and cwgl_fee_name(v.fstrFeeType) = cwgl_fee_name(sName)), 0)
      from months mo
     order by mo.period;
end
$$ language plpgsql stable;
