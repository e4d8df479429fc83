-- A supplier's audited payable postings of one kind (sType: "采购发票", "采购入库", ... the kind
-- cwgl_calcyfk gives, or its bill type) summed by the month they were made: twelve bars, the
-- months up to the account period Accperiod ("yyyymm"; the server's month when it is no period),
-- oldest first, labelled "yyyy-mm", 0 for a month without postings.
create or replace function SP_Cggl_Rpt_CgfxDetail(Accperiod varchar default '', CID varchar default '', sType varchar default '')
returns table (ID varchar, Ratio numeric) as $$
    with last_month as (
        select case when trim(coalesce(Accperiod, '')) ~ '^[0-9]{4}(0[1-9]|1[0-2])$'
                    then to_timestamp(trim(Accperiod) || '01', 'YYYYMMDD')::timestamp
                    else date_trunc('month', localtimestamp(0)) end as m
    ), months as (
        select cast(l.m - make_interval(months => g) as timestamp) as s,
               cast(l.m - make_interval(months => g - 1) as timestamp) as e
          from last_month l, generate_series(0, 11) g
    )
    select to_char(mo.s, 'YYYY-MM')::varchar,
           coalesce((select round(sum(coalesce(v.fdblBillMoney, 0)), 4)
                       from cwgl_calcyfk v
                      where coalesce(v.fbitIscheck, 0) <> 0
                        and v.fstrSupplyid = CID
                        and (v.fstrKind = sType or v.fstrBillType = sType)
                        and v.fdatMakedate >= mo.s and v.fdatMakedate < mo.e), 0)
      from months mo
     order by mo.s;
$$ language sql stable;
