-- The product columns of a set of tickets: the one place they are worked.
create or replace function scgl_dispatch_products_worked(gzds varchar[])
returns table (GZD varchar, fstrProductNames text, fstrProductStyle varchar, fdatJhdate timestamp) as $$
    select w.GZD::varchar, string_agg(w.fstrProductName, ',' order by w.fintOrder),
           ((array_agg(w.fstrProductStyle order by w.fintOrder))[1])::varchar, min(w.fdatJhdate)::timestamp
      from WorkbillProduct w
     where w.GZD = any(gzds)
     group by w.GZD;
$$ language sql stable;
