-- Stock warning list, over the maximum: the stock rows with a maximum above 0 whose stock at
-- ENDDATE lies above it (Kcgl_StockOutsideLimits).
create or replace function SP_Stor_Rpt_WarningMax(ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fstrProductUnit text,
               qmjs numeric, qmsl numeric, fstrunit text, fstrdefine varchar, fdblmax numeric) as $$
    select * from Kcgl_StockOutsideLimits(ENDDATE, true)
$$ language sql stable;
