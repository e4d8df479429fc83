-- The stock rows (StockInit) with a minimum (maximum) above 0 whose count at the date, the
-- stock in the row's own unit, lies below (above) it.
create or replace function Kcgl_StockOutsideLimits(ENDDATE timestamp, p_max boolean)
returns table (fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fstrProductUnit text,
               qmjs numeric, qmsl numeric, fstrunit text, fstrdefine varchar, fdbllimit numeric) as $$
    select i.FSTRPRODUCTID::varchar, p.fstrProductName, coalesce(i.fstrproductstyle, '')::varchar, p.fstrProductUnit,
           coalesce(s.fdblJs, 0), coalesce(s.fdblSl, 0), coalesce(nullif(i.fstrBatch, ''), p.fstrProductUnit),
           coalesce(i.fstr1, '')::varchar, case when p_max then i.fdblmax else i.fdblmin end
      from StockInit i
      join Product p on p.fstrProductID = i.FSTRPRODUCTID
      left join Kcgl_StockAt(ENDDATE, null) s
        on s.fstrProductID = i.FSTRPRODUCTID and s.fstrProductStyle = coalesce(i.fstrproductstyle, '')
       and s.fstrDefine = coalesce(i.fstr1, '') and s.fstrOhID = coalesce(i.fstrOhID, '')
     where case when p_max then coalesce(i.fdblmax, 0) > 0 and coalesce(s.fdblJs, 0) > i.fdblmax
                else coalesce(i.fdblmin, 0) > 0 and coalesce(s.fdblJs, 0) < i.fdblmin end
     order by 1, 3, 8
$$ language sql stable;
