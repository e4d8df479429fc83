-- Stock at the end of a day: the ledger rows dated before the next day, summed per material,
-- size, custom item and warehouse. p_pid limits it to one material (all when null). The
-- simple edition runs the same statement in the program (StockAtDateSql).
create or replace function Kcgl_StockAt(p_date timestamp, p_pid varchar default null)
returns table (fstrProductID varchar, fstrProductStyle varchar, fstrDefine varchar, fstrOhID varchar,
               fstrOhName varchar, fstrUnit varchar, fdblSl numeric, fdblJs numeric, fdblMoney numeric) as $$
    select s.fstrProductID, s.fstrProductStyle, s.fstrDefine, s.fstrOhID, s.fstrOhName, s.fstrUnit, s.fdblSl, s.fdblJs,
           s.fdblMoney
      from kcgl_stock_rows(p_date, p_pid) s
$$ language sql stable;
