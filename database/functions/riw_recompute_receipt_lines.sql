-- The returned quantity and count of the receipt lines a return names: each receipt line gets
-- the sums of the audited return lines naming it (fdblxs2 the quantity, fdblxs1 the count),
-- recomputed under a lock of the receipt line.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function riw_recompute_receipt_lines(djh varchar) returns void as $$
declare
    road text;
    k record;
begin
    road := audit_road_open();
    for k in select * from riw_receipt_lines(djh) loop
        perform 1 from IWarehouseDetail w where w.RKD = k.rkd and w.fintOrder = k.line for update;
        update IWarehouseDetail w
           set fdblxs2 = s.qty, fdblxs1 = s.cnt
          from (select coalesce(sum(coalesce(d.fdblProductQuantity, 0)), 0) as qty,
                       coalesce(sum(coalesce(d.fdbl5, 0)), 0) as cnt
                  from REIWarehouseDetail d
                  join REIWarehouseMaster m on m.RIW = d.RIW
                 where coalesce(m.fbitIsCheck, 0) <> 0 and trim(d.fstrSrcId) = k.rkd
                   and trim(coalesce(d.fstrSrcIdOrder, '')) = k.line::text
                   and trim(coalesce(d.fstrProductID, '')) <> '') s
         where w.RKD = k.rkd and w.fintOrder = k.line;
    end loop;
    perform audit_road_close(road);
end
$$ language plpgsql;
