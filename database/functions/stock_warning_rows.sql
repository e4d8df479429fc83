-- The materials out of their stock limits at day d: below the minimum, then above the maximum.
create or replace function stock_warning_rows(d date)
returns table (above boolean, id varchar, name text, style varchar, unit text, qty numeric, lim numeric) as $$
    select false, l.fstrproductid, l.fstrProductName, l.fstrProductstyle, l.fstrunit, l.qmjs, l.fdbllimit
      from Kcgl_StockOutsideLimits(d::timestamp, false) l
    union all
    select true, l.fstrproductid, l.fstrProductName, l.fstrProductstyle, l.fstrunit, l.qmjs, l.fdbllimit
      from Kcgl_StockOutsideLimits(d::timestamp, true) l
$$ language sql stable;
