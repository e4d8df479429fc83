-- Invoiced quantity of the delivery lines an invoice names: each becomes the sum of the audited
-- invoice lines naming it, quantities with their own sign (a red-letter line lowers it). The
-- delivery lines are locked in key order first, so two audits never wait on each other in a
-- circle. Not capped: an invoice may bill more than is open. Does nothing while the delivery
-- note is not installed.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function recompute_delivery_invoiced(p_ssd varchar) returns void as $$
declare
    road text;
    -- The delivery lines the invoice names, by key.
    named constant varchar := '(select distinct trim(fstrSrcId) as ckd, trim(fstrSrcOrder)::integer as ord '
                              || 'from SaleBillDetail where SSD = $1 and trim(coalesce(fstrSrcId, '''')) <> '''' '
                              || 'and trim(coalesce(fstrSrcOrder, '''')) ~ ''^[0-9]+$'')';
begin
    if to_regclass('owarehousedetail') is null then
        return;
    end if;
    road := audit_road_open();
    execute 'select 1 from OWarehouseDetail o join ' || named || ' s on o.CKD = s.ckd and o.fintOrder = s.ord '
         || 'order by o.CKD, o.fintOrder for update of o'
        using p_ssd;
    execute 'update OWarehouseDetail o set fstrobligate1 = coalesce((select sum(coalesce(l.fdblProductQuantity, 0)) '
         || '  from SaleBillDetail l join SaleBillMaster m on m.SSD = l.SSD '
         || ' where coalesce(m.fbitIsCheck, 0) <> 0 and l.fstrSrcId = o.CKD and l.fstrSrcOrder = o.fintOrder::text), 0) '
         || 'from ' || named || ' s where o.CKD = s.ckd and o.fintOrder = s.ord'
        using p_ssd;
    perform audit_road_close(road);
end
$$ language plpgsql;
