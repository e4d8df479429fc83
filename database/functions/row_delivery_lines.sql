-- The delivery lines a return names, each line once, in key order: note number and line order.
-- A line names its delivery line by fstrSrcId and fstrSrcIdOrder; a line without them names none.
create or replace function row_delivery_lines(djh varchar) returns table (ckd varchar, line integer) as $$
    select distinct trim(d.fstrSrcId)::varchar, d.fstrSrcIdOrder
      from ReOWarehouseDetail d
     where d.ROW = djh and trim(coalesce(d.fstrProductID, '')) <> ''
       and trim(coalesce(d.fstrSrcId, '')) <> '' and d.fstrSrcIdOrder is not null
     order by 1, 2;
$$ language sql stable;
