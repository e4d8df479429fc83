-- Stock warning list, under the minimum: the stock rows with a minimum above 0 whose stock at
-- ENDDATE lies below it (Kcgl_StockOutsideLimits).
create or replace function SP_Stor_Rpt_WarningMin(ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fstrProductUnit text,
               qmjs numeric, qmsl numeric, fstrunit text, fstrdefine varchar, fdblmin numeric) as $$
    select * from Kcgl_StockOutsideLimits(ENDDATE, false)
$$ language sql stable;
