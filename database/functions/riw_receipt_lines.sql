-- The receipt lines a return names, each line once: receipt number and line order. A line names
-- its receipt line by fstrSrcId and fstrSrcIdOrder; a line without them names none.
create or replace function riw_receipt_lines(djh varchar) returns table (rkd varchar, line integer) as $$
    select distinct trim(d.fstrSrcId)::varchar, trim(d.fstrSrcIdOrder)::integer
      from REIWarehouseDetail d
     where d.RIW = djh and trim(coalesce(d.fstrProductID, '')) <> ''
       and trim(coalesce(d.fstrSrcId, '')) <> '' and trim(coalesce(d.fstrSrcIdOrder, '')) ~ '^[0-9]+$'
     order by 1, 2;
$$ language sql stable;
