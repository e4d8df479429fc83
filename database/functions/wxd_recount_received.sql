-- The received quantity (fdbl3) of every order line the receipt names, recounted as the sum of
-- the audited outsourcing receipt lines naming it (order number FstrSrcId, line FstrSrcOrder).
-- The orders are locked first and then their lines, each in key order, so two receipts of the
-- same lines wait for each other and the second counts the first; an order's un-audit, which
-- reads the received quantities under the order's lock, waits as well.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function wxd_recount_received(djh varchar) returns void as $$
declare
    road text;
begin
    road := audit_road_open();
    perform 1 from Scgl_WaixieMaster o
     where o.WXD in (select d.FstrSrcId from IWarehouseDetail d where d.RKD = djh)
     order by o.WXD for update;
    perform 1 from Scgl_WaixieDetail w
     where (w.WXD, w.fintOrder::text) in (select d.FstrSrcId, d.FstrSrcOrder from IWarehouseDetail d
                                            where d.RKD = djh)
     order by w.WXD, w.fintOrder for update;
    update Scgl_WaixieDetail w
       set fdbl3 = coalesce((select sum(coalesce(d.fdblProductQuantity, 0))
                               from IWarehouseDetail d join IWarehouseMaster r on r.RKD = d.RKD
                              where d.FstrSrcId = w.WXD and d.FstrSrcOrder = w.fintOrder::text
                                and coalesce(r.fbitIsCheck, 0) <> 0 and trim(r.fstr4) = '发外入库'), 0)
     where (w.WXD, w.fintOrder::text) in (select d.FstrSrcId, d.FstrSrcOrder from IWarehouseDetail d
                                            where d.RKD = djh);
    perform audit_road_close(road);
end
$$ language plpgsql;
