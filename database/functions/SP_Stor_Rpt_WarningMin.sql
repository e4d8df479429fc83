-- The function SP_Stor_Rpt_WarningMin.
create or replace function SP_Stor_Rpt_WarningMin(ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fstrProductUnit text,
               qmjs numeric, qmsl numeric, fstrunit text, fstrdefine varchar, fdblmin numeric) as $$
    select * from Kcgl_StockOutsideLimits(ENDDATE, false)
$$ language sql stable;
