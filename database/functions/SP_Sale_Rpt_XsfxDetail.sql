-- One bar per month "yyyymm" of the twelve ending at Accperiod (oldest first): the sum of
-- fdblBillMoney of the customer's audited bills of kind sType (as cwgl_calcysk names them) made in
-- that account period (its AccountPeriod row's [fdatStart, fdatEnd + 1 day), else the calendar month).
create or replace function SP_Sale_Rpt_XsfxDetail(Accperiod varchar, CID varchar, sType varchar)
returns table (ID varchar, Ratio numeric) as $$
    with last as (
        select coalesce(to_date(nullif(trim(Accperiod), '') || '01', 'YYYYMMDD'), date_trunc('month', current_date)::date) as m
    ), months as (
        select to_char((l.m - make_interval(months => k))::date, 'YYYYMM') as id,
               (l.m - make_interval(months => k))::date as first, 11 - k as pos
          from last l, generate_series(0, 11) as k
    ), spans as (
        select mo.id, mo.pos,
               coalesce(p.fdatStart, mo.first::timestamp) as lo,
               coalesce(p.fdatEnd::date + 1, (mo.first + interval '1 month')::date)::timestamp as hi
          from months mo
          left join AccountPeriod p on p.fstrPeriodID = mo.id
    )
    select s.id::varchar,
           coalesce((select sum(coalesce(v.fdblBillMoney, 0)) from cwgl_calcysk v
                      where v.fstrCustomerid = CID and v.fstrBillType = trim(coalesce(sType, ''))
                        and coalesce(v.fbitIscheck, 0) <> 0 and v.fdatMakedate >= s.lo and v.fdatMakedate < s.hi), 0)::numeric
      from spans s
     order by s.pos;
$$ language sql stable;
