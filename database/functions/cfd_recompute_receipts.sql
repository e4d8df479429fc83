-- The invoiced quantity fdblKpQuantity and invoiced count fdblWkpQuantity of every receipt line
-- an invoice names (receipt fstrSrcId, line fstrSrcOrder): each is the sum over the audited
-- invoice lines naming it, recomputed under a lock of the receipt line in key order, so that two
-- invoices audited at once both count and an un-audit leaves what the others invoiced.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function cfd_recompute_receipts(djh varchar) returns void as $$
declare
    road text;
    k record;
begin
    road := audit_road_open();
    for k in select i.RKD, i.fintOrder
               from IWarehouseDetail i
              where (i.RKD, i.fintOrder::text) in
                    (select trim(d.fstrSrcId), trim(d.fstrSrcOrder)
                       from Cggl_CgglFareDetail d
                      where d.CFD = djh and lower(trim(coalesce(d.fstr1, ''))) = 'rkd'
                        and trim(coalesce(d.fstrSrcOrder, '')) <> '')
              order by i.RKD, i.fintOrder
                for update of i loop
        update IWarehouseDetail i
           set fdblKpQuantity = s.quantity, fdblWkpQuantity = s.count
          from (select coalesce(sum(coalesce(d.fdblproductquantity, 0)), 0) as quantity,
                       coalesce(sum(coalesce(d.fdbl5, 0)), 0) as count
                  from Cggl_CgglFareDetail d
                  join Cggl_CgglFareMaster m on m.CFD = d.CFD
                 where coalesce(m.fbitIsCheck, 0) <> 0 and lower(trim(coalesce(d.fstr1, ''))) = 'rkd'
                   and trim(d.fstrSrcId) = trim(k.RKD) and trim(d.fstrSrcOrder) = k.fintOrder::text) s
         where i.RKD = k.RKD and i.fintOrder = k.fintOrder;
    end loop;
    perform audit_road_close(road);
end
$$ language plpgsql;
