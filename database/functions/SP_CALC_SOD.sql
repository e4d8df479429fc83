-- Audit and un-audit of a purchase order, with the period guard run right after the
-- bill is locked, before the approval evaluation can hand the bill over, and the receipts that
-- name the order locked before they are read on un-audit.
create or replace function SP_CALC_SOD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    road text;
    m StockOrderMaster;
    blocker varchar;
begin
    returnstr := '';
    select * into m from StockOrderMaster where SOD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    -- A line whose money the bill takes as a fault is refused before anything is asked or booked.
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform money_line_guard('SOD', djh);
    end if;
    perform audit_period_guard('StockOrderMaster', 'SOD', flag, djh, checkdate);
    if flag = '1' then
        returnstr := approval_models('SOD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'StockOrderMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
        -- The receipts naming the order locked first (key order): one being audited now is
        -- waited for and then seen.
        perform 1 from IWarehouseMaster r
         where r.RKD in (select d.RKD from IWarehouseDetail d where d.FstrSrcId = djh)
         order by r.RKD for update;
        select d.RKD into blocker
          from IWarehouseDetail d join IWarehouseMaster r on r.RKD = d.RKD
         where d.FstrSrcId = djh and coalesce(r.fbitIsCheck, 0) <> 0
         limit 1;
        if blocker is not null then
            returnstr := '单据已被采购入库调用,不能消审,请先消审入库单号：' || blocker;
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('StockOrderMaster', 'SOD', 'fstr4', flag, djh, checkperson, checkdate);
    if return_value <> 0 or flag <> '1' then
        return;
    end if;
    road := audit_road_open();
    update StockOrderDetail o
       set fdblArriveQuantity = a.arrived,
           fdblNotArriveQuantity = coalesce(o.fdbl5, 0) - a.arrived
      from Cggl_OrderArrivals(djh) a
     where o.SOD = djh and o.fintOrder = a.fintOrder;
    perform audit_road_close(road);
end
$$ language plpgsql;
