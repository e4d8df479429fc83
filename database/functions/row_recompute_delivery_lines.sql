-- The returned quantity Fdblwidth of each delivery line the return names: the sum of the
-- audited return lines naming it (own sign, not capped), recomputed under a lock of the delivery
-- line, the lines taken in key order. The window writes the source number trimmed, so the
-- lines naming a note are found through the index on fstrSrcId.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function row_recompute_delivery_lines(djh varchar) returns void as $$
declare
    road text;
    k record;
begin
    road := audit_road_open();
    for k in select * from row_delivery_lines(djh) loop
        perform 1 from OWarehouseDetail w where w.CKD = k.ckd and w.fintOrder = k.line for update;
        update OWarehouseDetail w
           set Fdblwidth = (select coalesce(sum(coalesce(d.fdblProductQuantity, 0)), 0)
                              from ReOWarehouseDetail d
                              join ReOWarehouseMaster m on m.ROW = d.ROW
                             where coalesce(m.fbitIsCheck, 0) <> 0 and d.fstrSrcId = k.ckd
                               and d.fstrSrcIdOrder = k.line and trim(coalesce(d.fstrProductID, '')) <> '')
         where w.CKD = k.ckd and w.fintOrder = k.line;
    end loop;
    perform audit_road_close(road);
end
$$ language plpgsql;
