-- Audit and un-audit of a delivery note. The audit locks the finished-goods
-- receipts, tickets and orders the note names (before the stock re-check locks ticket lines)
-- and refuses one that is not audited; the un-audit locks the invoices and returns that name
-- the note before the note, so an invoice or return audited at the same moment is seen.
create or replace function SP_CALC_CKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m OWarehouseMaster;
    blocker varchar;
    b record;
    short varchar;
begin
    returnstr := '';
    if flag = '0' then
        perform follow_up_lock_users('CKD', djh);
    end if;
    select * into m from OWarehouseMaster where CKD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    -- A line moving nothing or less than nothing is refused before anything is asked or booked.
    if flag = '1' then
        perform stock_line_guard('CKD', djh);
    end if;
    -- A line whose money the bill takes as a fault is refused before anything is asked or booked.
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform money_line_guard('CKD', djh);
    end if;
    perform audit_period_guard('OWarehouseMaster', 'CKD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitwq3, 0) <> 0 then
            returnstr := '单据已作废,不能审核';
            return_value := 1;
            return;
        end if;
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        perform follow_up_sources_unaudited('CKD', djh);
        returnstr := coalesce(missing_item_code_refusal('CKD', djh), '');
        if returnstr <> '' then
            return_value := 1;
            return;
        end if;
        short := ckd_stock_short(djh, coalesce(checkdate, localtimestamp(0)));
        if short is not null then
            returnstr := '数量不能大于库存数量,详情:' || short;
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('CKD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0),
                                                        '单据折扣(%)', coalesce(m.fdbl3, 0)),
                                     'OWarehouseMaster', 'fstr5');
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
        for b in select * from (values ('cwgl_ssd_view', 'ssd', '单据已被发票调用,不能消审,请先消审销售发票单号：', 1),
                                       ('cwgl_skd_view', 'skd', '单据已被收款单调用,不能消审,请先消审收款单号：', 2),
                                       ('sale_row_view', 'row', '单据已被退货单调用,不能消审,请先消审退货单号：', 3))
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
        if exists (select 1 from OWarehouseDetail d where d.CKD = djh and coalesce(d.fstrobligate1, 0) <> 0) then
            returnstr := '单据已开发票,不能消审';
            return_value := 1;
            return;
        end if;
        if exists (select 1 from OWarehouseDetail d where d.CKD = djh and coalesce(d.Fdblwidth, 0) <> 0) then
            returnstr := '单据已退货,不能消审';
            return_value := 1;
            return;
        end if;
        if coalesce(m.fdblwq2, 0) <> coalesce(m.fdblwq3, 0) then
            returnstr := '单据已收款,不能消审';
            return_value := 1;
            return;
        end if;
        -- A note taking goods back (lines below zero) delivers them again when un-audited: as its
        -- audit would, it is measured against what its ticket line still holds undelivered.
        select format('送货单 单号%s 第%s行 产品%s 数量%s,工单%s可送数量%s', trim(djh), k.line, k.item, trim_scale(round(-k.q, 4)),
                      k.gzd, trim_scale(round(t.avail, 4)))
          into short
          from (select trim(x.FstrSrcId) as gzd, trim(x.fstrProductID) as item, coalesce(trim(x.fstrProductStyle), '') as style,
                       min(x.fintOrder) as line, sum(coalesce(x.fdblProductQuantity, 0) + coalesce(x.fstrobligate2, 0)) as q
                  from OWarehouseDetail x
                 where x.CKD = djh and x.fstrSrcType = 'GZD' and trim(coalesce(x.fstrProductID, '')) <> ''
                 group by 1, 2, 3
                having sum(coalesce(x.fdblProductQuantity, 0) + coalesce(x.fstrobligate2, 0)) < 0) k
          join lateral (select coalesce(p.Fdbl1, 0) - coalesce(p.Fdbl3, 0) - coalesce(p.Fdbl7, 0) as avail
                          from WorkbillProduct p
                         where p.GZD = k.gzd and trim(p.fstrProductID) = k.item and coalesce(trim(p.fstrProductStyle), '') = k.style
                         order by p.fintOrder limit 1
                           for update) t on true
         where round(t.avail, 4) < round(-k.q, 4)
         order by 1 limit 1;
        if short is not null then
            returnstr := '数量不能大于库存数量,详情:' || short;
            return_value := 1;
            return;
        end if;
    end if;
    -- A later confirmed product count took in this bill's movements: it is un-audited first.
    if flag = '0' then
        perform product_count_guard('CKD', djh);
        -- Goods it brought in that a later bill took out again keep it audited (cpstock_unaudit_guard).
        perform cpstock_unaudit_guard('CKD', djh);
    end if;
    return_value := audit_bill('OWarehouseMaster', 'CKD', 'fstr5', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                   fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney)
        select 'CKD', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstr4), ''), m.fstrCustomerID, coalesce(trim(d.fstrWarehouseID), ''),
               -(coalesce(d.fdblProductQuantity, 0) + coalesce(d.fstrobligate2, 0)),
               -(coalesce(d.Fdbl1, 0) - coalesce(d.fdbl3, 0))
          from OWarehouseDetail d
         where d.CKD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
         order by d.fintOrder;
        update OWarehouseMaster set fdblwq2 = coalesce(fdblBillMoney, 0), fdblwq3 = coalesce(fdblBillMoney, 0)
         where CKD = djh;
    else
        delete from Kcgl_CalcCPKc where fstrBillType = 'CKD' and fstrBillNo = djh;
        update OWarehouseMaster set fdblwq2 = 0, fdblwq3 = 0 where CKD = djh;
    end if;
    -- An item typed by name upstream takes the code picked here, so the write-backs find its line.
    if flag = '1' then
        perform item_code_write_back('CKD', djh);
    end if;
    perform ckd_recompute_tickets(djh);
    perform ckd_recompute_orders(djh);
end
$$ language plpgsql;
