-- Audit and un-audit of a finished-goods receipt: the audit locks the tickets its
-- lines name and refuses one that is not finished (audited); the un-audit locks the delivery
-- notes made from the receipt before the receipt and is refused while an audited one names it.
create or replace function SP_CALC_PKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m ProductIWMaster;
    hit varchar;
begin
    returnstr := '';
    if flag = '0' then
        perform follow_up_lock_users('PKD', djh);
    end if;
    select * into m from ProductIWMaster where PKD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    -- A line moving nothing or less than nothing is refused before anything is asked or booked.
    if flag = '1' then
        perform stock_line_guard('PKD', djh);
    end if;
    -- A line whose money the bill takes as a fault is refused before anything is asked or booked.
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform money_line_guard('PKD', djh);
    end if;
    perform audit_period_guard('ProductIWMaster', 'PKD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        perform follow_up_sources_unaudited('PKD', djh);
        returnstr := coalesce(missing_item_code_refusal('PKD', djh), '');
        if returnstr <> '' then
            return_value := 1;
            return;
        end if;
        -- A line without a received quantity would book its money as stock with no goods, and one
        -- without its customer goods nobody owns.
        select '第' || d.fintOrder || '行(' || trim(d.fstrProductName) || ')''' ||
               case when coalesce(d.fdblProductQuantity, 0) = 0 then '入库数量' else '客户名称' end || '''不能为空'
          into returnstr from ProductIWDetail d
         where d.PKD = djh and trim(coalesce(d.fstrProductName, '')) <> ''
           and (coalesce(d.fdblProductQuantity, 0) = 0 or trim(coalesce(d.fstr3, '')) = '')
         order by d.fintOrder limit 1;
        if coalesce(returnstr, '') <> '' then
            return_value := 1;
            return;
        end if;
        -- A receipt taking goods back (a line below zero) may not leave a ticket item with less
        -- received than audited notes delivered of it: the goods are gone, as the un-audit holds.
        select '第' || k.line || '行(' || k.name || ')的入库数量使工单' || k.gzd || '的入库数少于已送货数量'
          into returnstr
          from (select trim(d.fstr1) as gzd, trim(d.fstrProductID) as item, coalesce(trim(d.fstrProductStyle), '') as style,
                       min(d.fintOrder) as line, min(trim(d.fstrProductName)) as name,
                       sum(coalesce(d.fdblProductQuantity, 0)) as q
                  from ProductIWDetail d
                 where d.PKD = djh and trim(coalesce(d.fstr1, '')) <> '' and trim(coalesce(d.fstrProductID, '')) <> ''
                 group by 1, 2, 3
                having sum(coalesce(d.fdblProductQuantity, 0)) < 0) k
          join lateral (select coalesce(sum(coalesce(r.fdblProductQuantity, 0)), 0) as qty
                          from ProductIWDetail r join ProductIWMaster rm on rm.PKD = r.PKD
                         where rm.PKD <> djh and coalesce(rm.fbitIsCheck, 0) <> 0 and trim(r.fstr1) = k.gzd
                           and trim(r.fstrProductID) = k.item and coalesce(trim(r.fstrProductStyle), '') = k.style) kept on true
          join lateral (select coalesce(sum(coalesce(x.fdblProductQuantity, 0) + coalesce(x.fstrobligate2, 0)), 0) as qty
                          from OWarehouseDetail x join OWarehouseMaster o on o.CKD = x.CKD
                         where coalesce(o.fbitIsCheck, 0) <> 0 and x.fstrSrcType in ('GZD', 'PKD') and trim(x.FstrSrcId) = k.gzd
                           and trim(x.fstrProductID) = k.item
                           and coalesce(trim(x.fstrProductStyle), '') = k.style) delivered on true
         where round(kept.qty + k.q, 6) < round(delivered.qty, 6)
         order by k.line limit 1;
        if coalesce(returnstr, '') <> '' then
            return_value := 1;
            return;
        end if;
        returnstr := '';
        returnstr := approval_models('PKD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)',
                                         coalesce((select sum(coalesce(fdblProductMoney, 0)) from ProductIWDetail
                                                    where PKD = djh), 0)),
                                     'ProductIWMaster', 'fstrWorkRatio');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
        if coalesce(m.fbitIsCheck, 0) = 0 then
            returnstr := '单据未审核';
            return_value := 1;
            return;
        end if;
        select o.CKD into hit from OWarehouseMaster o
         where coalesce(o.fbitIsCheck, 0) <> 0
           and o.CKD in (select d.CKD from OWarehouseDetail d where d.fstrSrcType = 'PKD' and trim(d.fstrSrcKey) = djh)
         order by o.CKD limit 1;
        -- A note made from the ticket (or pushed from a receipt, naming the ticket) delivers the
        -- ticket's received goods: the un-audit may not take away goods already delivered. Each
        -- ticket item the receipt credits keeps at least what audited notes delivered of it.
        if hit is null then
            select min(h.ckd) into hit from (
            select min(x.CKD) as ckd
              from (select trim(d.fstr1) as gzd, trim(d.fstrProductID) as item, coalesce(trim(d.fstrProductStyle), '') as style
                      from ProductIWDetail d
                     where d.PKD = djh and trim(coalesce(d.fstr1, '')) <> '' and trim(coalesce(d.fstrProductID, '')) <> ''
                     group by 1, 2, 3) k
              join lateral (select coalesce(sum(coalesce(r.fdblProductQuantity, 0)), 0) as qty
                              from ProductIWDetail r join ProductIWMaster rm on rm.PKD = r.PKD
                             where rm.PKD <> djh and coalesce(rm.fbitIsCheck, 0) <> 0 and trim(r.fstr1) = k.gzd
                               and trim(r.fstrProductID) = k.item and coalesce(trim(r.fstrProductStyle), '') = k.style) kept on true
              join OWarehouseDetail x on x.fstrSrcType in ('GZD', 'PKD') and trim(x.FstrSrcId) = k.gzd
                                     and trim(x.fstrProductID) = k.item and coalesce(trim(x.fstrProductStyle), '') = k.style
              join OWarehouseMaster o on o.CKD = x.CKD and coalesce(o.fbitIsCheck, 0) <> 0
             group by k.gzd, k.item, k.style, kept.qty
            having round(sum(coalesce(x.fdblProductQuantity, 0) + coalesce(x.fstrobligate2, 0)), 6) > round(kept.qty, 6)) h;
        end if;
        if hit is not null then
            returnstr := '单据已被送货单调用,不能消审,请先消审送货单号：' || hit;
            return_value := 1;
            return;
        end if;
    end if;
    -- A later confirmed product count took in this bill's movements: it is un-audited first.
    if flag = '0' then
        perform product_count_guard('PKD', djh);
        -- Goods it brought in that a later bill took out again keep it audited (cpstock_unaudit_guard).
        perform cpstock_unaudit_guard('PKD', djh);
    end if;
    return_value := audit_bill('ProductIWMaster', 'PKD', 'fstrWorkRatio', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                   fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney)
        select 'PKD', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstr5), ''), trim(d.fstr2), coalesce(trim(d.fstrWarehouseID), ''),
               coalesce(d.fdblProductQuantity, 0), coalesce(d.fdblProductMoney, 0)
          from ProductIWDetail d
         where d.PKD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
         order by d.fintOrder;
    else
        delete from Kcgl_CalcCPKc where fstrBillType = 'PKD' and fstrBillNo = djh;
    end if;
    -- An item typed by name upstream takes the code picked here, so the write-backs find its line.
    if flag = '1' then
        perform item_code_write_back('PKD', djh);
    end if;
    perform pkd_recompute_tickets(djh);
end
$$ language plpgsql;
