-- Audit and un-audit of a receipt, with the orders locked first and refused
-- unless audited, the invoices and returns locked before the un-audit reads them, and the
-- outsourcing receipt evaluated against its own approval models.
create or replace function SP_CALC_RKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    road text;
    m IWarehouseMaster;
    blocker varchar;
    b record;
    rl record;
    pid varchar;
    purchase boolean;
    kind varchar;
    source varchar;
begin
    returnstr := '';
    -- The orders the lines name are locked before the receipt, as their un-audit locks them
    -- before the receipts naming them; read again once the receipt is locked, for lines saved
    -- in between.
    select fstr4 into kind from IWarehouseMaster where RKD = djh;
    if not found then
        return_value := 1;
        return;
    end if;
    perform rkd_lock_sources(djh, coalesce(nullif(trim(kind), ''), '采购入库') = '采购入库');
    select * into m from IWarehouseMaster where RKD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    -- A line moving nothing or less than nothing is refused before anything is asked or booked.
    if flag = '1' then
        perform stock_line_guard('RKD', djh);
    end if;
    purchase := coalesce(nullif(trim(m.fstr4), ''), '采购入库') = '采购入库';
    source := rkd_lock_sources(djh, purchase);
    -- A line whose money the bill takes as a fault is refused before anything is asked or booked.
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform money_line_guard('RKD', djh);
    end if;
    perform audit_period_guard('IWarehouseMaster', 'RKD', flag, djh, checkdate);
    if flag <> '1' then
        perform stock_count_guard('RKD', djh);
        perform stock_issue_guard('RKD', djh);
        perform stock_lift_guard('RKD', djh);
        perform stock_left_worth_guard('RKD', djh);
    end if;
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) = 0 and source is not null then
            returnstr := case when purchase then '采购订单未审核,不能审核,请先审核采购订单号：'
                              else '发外加工单未审核,不能审核,请先审核发外加工单号：' end || source;
            return_value := 1;
            return;
        end if;
        -- Each kind answers to its own models; the request keeps the audit code RKD, so the
        -- audit that completes an approval runs this function again.
        returnstr := approval_models(case when purchase then 'RKD' else 'FWRK' end, djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'IWarehouseMaster', 'fstrFk');
        if returnstr <> '' then
            update CheckBillRequest set fstrBillCode = 'RKD' where fstrBillNumber = djh and fstrBillCode = 'FWRK';
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
        -- The invoices and returns naming the receipt are locked (key order) before they are read:
        -- one being audited now is waited for and then seen.
        perform 1 from Cggl_CgglFareMaster c
         where c.CFD in (select d.CFD from Cggl_CgglFareDetail d where d.fstrSrcId = djh)
         order by c.CFD for update;
        perform 1 from REIWarehouseMaster r
         where r.RIW in (select d.RIW from REIWarehouseDetail d where d.fstrSrcId = djh
                         union select x.RIW from REIWarehouseMaster x where x.fstrSrcId = djh)
         order by r.RIW for update;
        if not purchase and coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(m.fbitRedOrBlue, 0) <> 0 then
            returnstr := '单据已打印,不好消审只能作废';
            return_value := 1;
            return;
        end if;
        for b in select * from (values ('cggl_cfd_view', 'cfd', '单据已被发票调用,不能消审,请先消审采购发票单号：', 1),
                                       ('cwgl_fkd_view', 'fkd', '单据已被付款单调用,不能消审,请先消审付款单号：', 2),
                                       ('cggl_riw_view', 'riw', '单据已被退货单调用,不能消审,请先消审退货单号：', 3))
                                as t(rel, col, msg, pos) order by pos loop
            if to_regclass(b.rel) is not null then
                execute format('select %I from %I where fstrsrcid = $1 and coalesce(fbitischeck, 0) <> 0 limit 1',
                               b.col, b.rel)
                    into blocker using djh;
                if blocker is not null then
                    returnstr := b.msg || blocker;
                    return_value := 1;
                    return;
                end if;
            end if;
        end loop;
        if coalesce(m.fbitIsCheck, 0) <> 0
           and (coalesce(m.fdblwqJE1, 0) <> coalesce(m.fdblBillMoney, 0)
                or coalesce(m.fdblwqJE2, 0) <> coalesce(m.fdblBillMoney, 0)) then
            returnstr := '单据已付款,不能消审';
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('IWarehouseMaster', 'RKD', 'fstrFk', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if not purchase then
        -- An outsourcing receipt books no stock: its lines name job tickets. It is payable as a
        -- purchase receipt is, and the order lines it names count what audited receipts brought.
        if flag = '1' then
            road := audit_road_open();
            update IWarehouseDetail
               set fdblKpQuantity = 0, fdblWkpQuantity = 0, fdblxs1 = 0, fdblxs2 = 0
             where RKD = djh;
            perform audit_road_close(road);
            update IWarehouseMaster set fdblwqJE1 = coalesce(fdblBillMoney, 0), fdblwqJE2 = coalesce(fdblBillMoney, 0)
             where RKD = djh;
        else
            update IWarehouseMaster set fdblwqJE1 = 0, fdblwqJE2 = 0 where RKD = djh;
        end if;
        perform wxd_recount_received(djh);
        return;
    end if;
    if flag = '1' then
        -- Line by line, each line's money less its tax, or, where the line lifts its material
        -- from below nothing, what leaves the pieces held at the line's price
        -- (kcgl_inbound_money). The materials are locked in order, as the issues lock them, so
        -- that a receipt and an issue judge the stock one after the other.
        for pid in select distinct trim(fstrProductID) from IWarehouseDetail
                    where RKD = djh and trim(coalesce(fstrProductID, '')) <> '' order by 1 loop
            perform pg_advisory_xact_lock(hashtext('LLD:' || pid));
        end loop;
        for rl in select d.fintOrder, trim(d.fstrProductID) as pid, coalesce(trim(d.fstrProductStyle), '') as style,
                         coalesce(trim(d.fstrmlbh), '') as define, coalesce(trim(d.fstrckid), '') as ohid, d.fstrckName as ohname,
                         coalesce(d.fdbl4, 0) as q, coalesce(d.fdbl5, 0) as js, d.fdblProductPrice as price,
                         coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0) as money
                    from IWarehouseDetail d
                   where d.RKD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
                   order by d.fintOrder loop
            insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                     fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)
            values ('RKD', djh, rl.fintOrder, checkdate, rl.pid, rl.style, rl.define, rl.ohid, rl.ohname, rl.q, rl.js,
                    rl.price, kcgl_inbound_money(rl.pid, rl.q, rl.money));
        end loop;
        road := audit_road_open();
        update IWarehouseDetail
           set fdblKpQuantity = 0, fdblWkpQuantity = 0, fdblxs1 = 0, fdblxs2 = 0
         where RKD = djh;
        perform audit_road_close(road);
        update IWarehouseMaster set fdblwqJE1 = coalesce(fdblBillMoney, 0), fdblwqJE2 = coalesce(fdblBillMoney, 0)
         where RKD = djh;
    else
        delete from Kcgl_CalcKc where fstrBillType = 'RKD' and fstrBillNo = djh;
        update IWarehouseMaster set fdblwqJE1 = 0, fdblwqJE2 = 0 where RKD = djh;
    end if;
    -- Order lines in key order, so two receipts of the same lines never wait on each other in a circle.
    road := audit_road_open();
    update StockOrderDetail o
       set fdblArriveQuantity = coalesce(o.fdblArriveQuantity, 0) + s.q,
           fdblNotArriveQuantity = coalesce(o.fdbl5, 0) - (coalesce(o.fdblArriveQuantity, 0) + s.q)
      from (select d.FstrSrcId as sod, trim(d.FstrSrcOrder) as line,
                   sum(coalesce(d.fdbl5, 0)) * case when flag = '1' then 1 else -1 end as q
              from IWarehouseDetail d
             where d.RKD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
               and trim(coalesce(d.FstrSrcId, '')) <> '' and trim(coalesce(d.FstrSrcOrder, '')) <> ''
             group by d.FstrSrcId, trim(d.FstrSrcOrder)) s
     where o.SOD = s.sod and o.fintOrder::text = s.line;
    perform audit_road_close(road);
end
$$ language plpgsql;
