-- The arrived count an order's audit writes on each of its lines: what the audited receipts naming
-- the line brought (their lines with a material, as the receipt's audit counts them), 0 when none.
-- A line whose only receipts are still open is counted 0 too, so re-auditing an order never keeps
-- an arrival that no audited receipt stands for.
create or replace function Cggl_OrderArrivals(p_sod varchar)
    returns table (fintOrder integer, arrived numeric) as $$
    select o.fintOrder, coalesce(sum(d.fdbl5), 0)
      from StockOrderDetail o
      left join (IWarehouseDetail d
                 join IWarehouseMaster m on m.RKD = d.RKD and coalesce(m.fbitIsCheck, 0) <> 0)
             on d.FstrSrcId = o.SOD and trim(d.FstrSrcOrder) = o.fintOrder::text
            and trim(coalesce(d.fstrProductID, '')) <> ''
     where o.SOD = p_sod
     group by o.fintOrder;
$$ language sql stable;
