-- The monthly curve of one fee: twelve rows, the account period kjqj ("YYYYMM") and the eleven
-- before it, oldest first; ID the period, Ratio what SP_Cwgl_Rpt_Fyfx gives that fee over the
-- period's days (AccountPeriod's fdatStart to fdatEnd; the calendar month when the period has no
-- row), 0 for a period without payments.
create or replace function SP_Cwgl_Rpt_FyfxDetail(kjqj varchar, sName varchar default '')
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
