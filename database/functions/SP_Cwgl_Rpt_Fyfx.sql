-- The fee sums: the paid amounts (CwOutMoney) of the money lines of audited payments made on or
-- after STARTDATE and before ENDDATE (the day after the last day shown), one row per fee name
-- (ID) with its amount (Ratio, rounded to cents), by name. An empty date leaves that side open.
create or replace function SP_Cwgl_Rpt_Fyfx(STARTDATE varchar default '', ENDDATE varchar default '')
returns table (ID varchar, Ratio numeric) as $$
    select cwgl_fee_name(v.fstrFeeType), round(sum(coalesce(v.CwOutMoney, 0)), 2)
      from Cwgl_FKD_WBK_VIEW v
     where coalesce(v.fbitIsCheck, 0) <> 0
       and (nullif(trim(STARTDATE), '') is null or v.fdatMakeDate >= cast(STARTDATE as date))
       and (nullif(trim(ENDDATE), '') is null or v.fdatMakeDate < cast(ENDDATE as date))
     group by 1
     order by 1;
$$ language sql stable;
