-- The delivered quantity of each order line named by note djh: the audited notes' quantities.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function ckd_recompute_orders(djh varchar) returns void as $$
declare
    road text;
begin
    road := audit_road_open();
    update OperationDetail o
       set fdblsendSl = coalesce((select sum(coalesce(d.fdblProductQuantity, 0))
                                    from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD
                                   where coalesce(m.fbitIsCheck, 0) <> 0 and trim(d.fstrDdId) = o.YWD
                                     and trim(d.FstrDdOrder) = o.fintOrder::text), 0)
      from (select distinct trim(x.fstrDdId) as ywd, trim(x.FstrDdOrder) as ord
              from OWarehouseDetail x where x.CKD = djh) k
     where o.YWD = k.ywd and o.fintOrder::text = k.ord;
    perform audit_road_close(road);
end
$$ language plpgsql;
