-- Outsourcing receipts ("发外入库"): their audit beside the purchase receipt's, what it keeps on
-- the outsourcing order lines, and the job ticket's finish that waits for outsourced work.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The received quantity (fdbl3) of every order line the receipt names, recounted as the sum of
-- the audited outsourcing receipt lines naming it (order number FstrSrcId, line FstrSrcOrder).
-- The orders are locked first and then their lines, each in key order, so two receipts of the
-- same lines wait for each other and the second counts the first; an order's un-audit, which
-- reads the received quantities under the order's lock, waits as well.
create function wxd_recount_received(djh varchar) returns void as $$
begin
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
end
$$ language plpgsql;

-- Audit and un-audit of a receipt (as in 0031 for the purchase receipt). An outsourcing receipt
-- moves no stock; its audit sets the payable amounts to the bill and recounts the received
-- quantities of the order lines it names, its un-audit clears the amounts and recounts again. A
-- printed outsourcing receipt stays audited (it can only be voided), and neither kind un-audits
-- once a payment lowered its open amounts.
create or replace function SP_CALC_RKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m IWarehouseMaster;
    blocker varchar;
    b record;
    purchase boolean;
begin
    returnstr := '';
    select * into m from IWarehouseMaster where RKD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('IWarehouseMaster', 'RKD', flag, djh, checkdate);
    purchase := coalesce(nullif(trim(m.fstr4), ''), '采购入库') = '采购入库';
    if flag = '1' then
        returnstr := approval_models('RKD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'IWarehouseMaster', 'fstrFk');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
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
            update IWarehouseDetail
               set fdblKpQuantity = 0, fdblWkpQuantity = 0, fdblxs1 = 0, fdblxs2 = 0
             where RKD = djh;
            update IWarehouseMaster set fdblwqJE1 = coalesce(fdblBillMoney, 0), fdblwqJE2 = coalesce(fdblBillMoney, 0)
             where RKD = djh;
        else
            update IWarehouseMaster set fdblwqJE1 = 0, fdblwqJE2 = 0 where RKD = djh;
        end if;
        perform wxd_recount_received(djh);
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                 fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)
        select 'RKD', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstrmlbh), ''), coalesce(trim(d.fstrckid), ''), d.fstrckName,
               coalesce(d.fdbl4, 0), coalesce(d.fdbl5, 0), d.fdblProductPrice,
               coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0)
          from IWarehouseDetail d
         where d.RKD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
         order by d.fintOrder;
        update IWarehouseDetail
           set fdblKpQuantity = 0, fdblWkpQuantity = 0, fdblxs1 = 0, fdblxs2 = 0
         where RKD = djh;
        update IWarehouseMaster set fdblwqJE1 = coalesce(fdblBillMoney, 0), fdblwqJE2 = coalesce(fdblBillMoney, 0)
         where RKD = djh;
    else
        delete from Kcgl_CalcKc where fstrBillType = 'RKD' and fstrBillNo = djh;
        update IWarehouseMaster set fdblwqJE1 = 0, fdblwqJE2 = 0 where RKD = djh;
    end if;
    -- Order lines in key order, so two receipts of the same lines never wait on each other in a circle.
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
end
$$ language plpgsql;

-- Audit (finish) and un-audit of a job ticket (as in 0031). With option YbszCbm13 on, a ticket
-- whose audited, not closed outsourcing order still has a line received short is not finished:
-- the answer "发外没有入库" becomes the window's message.
create or replace function SP_CALC_GZD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar, out return_value integer) as $$
declare
    m WorkBillMaster;
    n integer;
    hit varchar;
begin
    returnstr := '';
    select * into m from WorkBillMaster where GZD = trim(djh) for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('WorkBillMaster', 'GZD', flag, m.GZD, checkdate);
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        if to_regclass('kcgl_lld_view') is not null
           and exists (select 1 from CodeRuls where ProjName = 'YbszCbm13' and trim(CodeRuls) = '-1') then
            execute 'select count(*) from kcgl_lld_view where trim(fdstr1) = $1 and coalesce(fbitRedOrBlue, 0) = 0'
                into n using m.GZD;
            if n = 0 then
                returnstr := '没有领料';
                return_value := 0;
                return;
            end if;
        end if;
        if to_regclass('kcgl_lld_view') is not null and trim(coalesce(m.fstr3, '')) = '有边料'
           and exists (select 1 from CodeRuls where ProjName = 'YbszCbm30' and trim(CodeRuls) = '-1') then
            execute 'select count(*) from kcgl_lld_view where trim(fdstr1) = $1 and coalesce(fbitRedOrBlue, 0) <> 0'
                into n using m.GZD;
            if n = 0 then
                returnstr := '边角料没退';
                return_value := 0;
                return;
            end if;
        end if;
        if exists (select 1 from CodeRuls where ProjName = 'YbszCbm13' and trim(CodeRuls) = '-1')
           and exists (select 1 from Scgl_WaixieDetail d join Scgl_WaixieMaster o on o.WXD = d.WXD
                        where coalesce(o.fbitIsCheck, 0) <> 0 and coalesce(o.fbitbillzf, 0) = 0
                          and trim(d.fstrSrcId) = m.GZD
                          and round(coalesce(d.fdblProductQuantity, 0), 2) > round(coalesce(d.fdbl3, 0), 2)) then
            returnstr := '发外没有入库';
            return_value := 0;
            return;
        end if;
        returnstr := approval_models('GZD', m.GZD, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'WorkBillMaster', 'fstrStatus');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) <> 0 then
        perform 1 from OWarehouseMaster o
         where o.CKD in (select d.CKD from OWarehouseDetail d where trim(d.FstrSrcId) = m.GZD)
         order by o.CKD for update;
        select o.CKD into hit from OWarehouseMaster o
         where coalesce(o.fbitIsCheck, 0) <> 0
           and o.CKD in (select d.CKD from OWarehouseDetail d where trim(d.FstrSrcId) = m.GZD)
         order by o.CKD limit 1;
        if hit is not null then
            returnstr := '单据已被送货单调用,不能消审,请先消审送货单号：' || hit;
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('WorkBillMaster', 'GZD', 'fstrStatus', flag, m.GZD, checkperson, checkdate);
    if return_value = 0 and to_regclass('operationdetail') is not null then
        execute 'update OperationDetail d set fdblxs2 = coalesce((select sum(p.fdblProductQuantity) '
                || 'from WorkbillProduct p join WorkBillMaster w on w.GZD = p.GZD '
                || 'where coalesce(w.fbitIsCheck, 0) <> 0 and trim(p.fstrYWD) = trim(d.YWD) '
                || 'and trim(p.fstrYwdXh) = trim(cast(d.fintorder as varchar))), 0) '
                || 'where exists (select 1 from WorkbillProduct q where q.GZD = $1 and trim(q.fstrYWD) = trim(d.YWD) '
                || 'and trim(q.fstrYwdXh) = trim(cast(d.fintorder as varchar)))'
            using m.GZD;
    end if;
end
$$ language plpgsql;
