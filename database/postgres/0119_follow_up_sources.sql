-- A follow-up is audited only over audited sources, and the locks of a chain are taken in one
-- order: the source before its follow-ups. A follow-up's audit and un-audit lock the masters of
-- its sources (key order) before its own row and refuse to audit over a source that is not
-- audited (or gone); a source's un-audit locks its own row, then its follow-ups' masters, before
-- it reads them. So an audit of the follow-up and an un-audit of its source, run at once, meet
-- on the same rows: one waits, then sees what the other did and refuses. The chain here:
-- purchase order -> purchase receipt -> purchase invoice and purchase return; outsourcing order
-- -> outsourcing receipt -> purchase invoice and purchase return. Payments lock the receipts and
-- invoices they pay themselves (the receipt's un-audit, holding the receipt, meets them there).
-- The outsourcing receipt also answers to the approval models of its own kind ("发外入库").
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Locks the orders a receipt's lines name (FstrSrcId), in key order: purchase orders for a
-- purchase receipt, outsourcing orders for an outsourcing receipt. Answers the first named order
-- that is not audited or does not exist, null when there is none.
create function rkd_lock_sources(djh varchar, purchase boolean) returns varchar as $$
declare
    hit varchar;
begin
    if purchase then
        perform 1 from StockOrderMaster o
         where o.SOD in (select trim(d.FstrSrcId) from IWarehouseDetail d where d.RKD = djh)
         order by o.SOD for update;
        select s.no into hit
          from (select distinct trim(d.FstrSrcId) as no from IWarehouseDetail d
                 where d.RKD = djh and trim(coalesce(d.FstrSrcId, '')) <> '') s
          left join StockOrderMaster o on o.SOD = s.no
         where coalesce(o.fbitIsCheck, 0) = 0
         order by s.no limit 1;
    else
        perform 1 from Scgl_WaixieMaster o
         where o.WXD in (select trim(d.FstrSrcId) from IWarehouseDetail d where d.RKD = djh)
         order by o.WXD for update;
        select s.no into hit
          from (select distinct trim(d.FstrSrcId) as no from IWarehouseDetail d
                 where d.RKD = djh and trim(coalesce(d.FstrSrcId, '')) <> '') s
          left join Scgl_WaixieMaster o on o.WXD = s.no
         where coalesce(o.fbitIsCheck, 0) = 0
         order by s.no limit 1;
    end if;
    return hit;
end
$$ language plpgsql;

-- Locks the receipts (purchase or outsourcing) an invoice's receipt lines name (fstr1 "rkd",
-- fstrSrcId), in key order. Answers the first one that is not audited or does not exist, null
-- when there is none.
create function cfd_lock_receipts(djh varchar) returns varchar as $$
declare
    hit varchar;
begin
    perform 1 from IWarehouseMaster w
     where w.RKD in (select trim(d.fstrSrcId) from Cggl_CgglFareDetail d
                      where d.CFD = djh and lower(trim(coalesce(d.fstr1, ''))) = 'rkd')
     order by w.RKD for update;
    select s.no into hit
      from (select distinct trim(d.fstrSrcId) as no from Cggl_CgglFareDetail d
             where d.CFD = djh and lower(trim(coalesce(d.fstr1, ''))) = 'rkd' and trim(coalesce(d.fstrSrcId, '')) <> '') s
      left join IWarehouseMaster w on w.RKD = s.no
     where coalesce(w.fbitIsCheck, 0) = 0
     order by s.no limit 1;
    return hit;
end
$$ language plpgsql;

-- Audit and un-audit of a receipt (as in 0050), with the orders locked first and refused
-- unless audited, the invoices and returns locked before the un-audit reads them, and the
-- outsourcing receipt evaluated against its own approval models.
create or replace function SP_CALC_RKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m IWarehouseMaster;
    blocker varchar;
    b record;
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
    purchase := coalesce(nullif(trim(m.fstr4), ''), '采购入库') = '采购入库';
    source := rkd_lock_sources(djh, purchase);
    perform audit_period_guard('IWarehouseMaster', 'RKD', flag, djh, checkdate);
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

-- Audit and un-audit of a purchase invoice (as in 0040), its receipts locked first and refused
-- unless audited.
create or replace function SP_CALC_CFD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m Cggl_CgglFareMaster;
    blocker varchar;
    opening numeric;
    sup varchar;
    source varchar;
begin
    returnstr := '';
    -- The receipts first, as their un-audit locks them before the invoices naming them; read
    -- again once the invoice is locked, for lines saved in between.
    perform cfd_lock_receipts(djh);
    select * into m from Cggl_CgglFareMaster where CFD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    source := cfd_lock_receipts(djh);
    perform audit_period_guard('Cggl_CgglFareMaster', 'CFD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        if source is not null then
            returnstr := '入库单未审核,不能审核,请先审核入库单号：' || source;
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('CFD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'Cggl_CgglFareMaster', 'fstr5');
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
        select FKD into blocker from CWGL_FKD_VIEW
         where trim(fstrSrcId) = trim(djh) and coalesce(fbitIsCheck, 0) <> 0
         order by FKD limit 1;
        if blocker is not null then
            returnstr := '单据已被付款单调用,不能消审,请先消审付款单号：' || trim(blocker);
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('Cggl_CgglFareMaster', 'CFD', 'fstr5', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    update Cggl_CgglFareMaster
       set fdblwqje1 = case when flag = '1' then coalesce(fdblBillMoney, 0) else 0 end
     where CFD = djh;
    select coalesce(sum(coalesce(d.fdblProductMoney, 0)), 0) into opening
      from Cggl_CgglFareDetail d
     where d.CFD = djh and upper(trim(coalesce(d.fstr1, ''))) = 'QCCP';
    if opening <> 0 then
        select fstrSupplyID into sup from SupplyINIT where fstrSupplyID = trim(m.fstrSupplyID) for update;
        if found then
            update SupplyINIT
               set fdblbalancesys = coalesce(fdblbalancesys, 0) + case when flag = '1' then -opening else opening end
             where fstrSupplyID = sup;
        end if;
    end if;
    perform cfd_recompute_receipts(djh);
end
$$ language plpgsql;

-- Audit and un-audit of a purchase return (as in 0041), its receipts locked before the return.
create or replace function SP_CALC_RIW(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m REIWarehouseMaster;
    receipt varchar;
    bad integer;
begin
    returnstr := '';
    -- The receipts first, as their un-audit locks them before the returns naming them; locked
    -- again below once the return is, for lines saved in between.
    perform 1 from IWarehouseMaster w
     where w.RKD in (select l.rkd from riw_receipt_lines(djh) l
                     union select nullif(trim(coalesce(r.fstrSrcId, '')), '') from REIWarehouseMaster r where r.RIW = djh)
     order by w.RKD
       for update;
    select * into m from REIWarehouseMaster where RIW = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('REIWarehouseMaster', 'RIW', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('RIW', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'REIWarehouseMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) = 0 then
        returnstr := '单据未审核';
        return_value := 1;
        return;
    end if;
    receipt := nullif(trim(coalesce(m.fstrSrcId, '')), '');
    perform 1 from IWarehouseMaster w
     where w.RKD in (select l.rkd from riw_receipt_lines(djh) l) or w.RKD = receipt
     order by w.RKD
       for update;
    if flag = '1' then
        select count(*) into bad
          from (select distinct l.rkd from riw_receipt_lines(djh) l
                union select receipt where receipt is not null) r
          left join IWarehouseMaster w on w.RKD = r.rkd
         where coalesce(w.fbitIsCheck, 0) = 0;
        if bad = 0 then
            select count(*) into bad
              from riw_receipt_lines(djh) l
              left join IWarehouseDetail w on w.RKD = l.rkd and w.fintOrder = l.line
             where round(coalesce((select sum(coalesce(d.fdblProductQuantity, 0))
                                     from REIWarehouseDetail d
                                     join REIWarehouseMaster o on o.RIW = d.RIW
                                    where (coalesce(o.fbitIsCheck, 0) <> 0 or o.RIW = djh)
                                      and trim(d.fstrSrcId) = l.rkd and trim(coalesce(d.fstrSrcIdOrder, '')) = l.line::text
                                      and trim(coalesce(d.fstrProductID, '')) <> ''), 0), 6)
                   > round(coalesce(w.fdblProductQuantity, 0), 6);
        end if;
        if bad > 0 then
            returnstr := '=====操作失败,请检查数据输入是否正确=====';
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('REIWarehouseMaster', 'RIW', 'fstr4', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                 fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)
        select 'RIW', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstrmlbh), ''), coalesce(trim(d.fstrckid), ''), d.fstrckName,
               -coalesce(d.fdbl4, 0), -coalesce(d.fdbl5, 0), d.fdblProductPrice,
               -(coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0))
          from REIWarehouseDetail d
          left join IWarehouseMaster w on w.RKD = coalesce(nullif(trim(coalesce(d.fstrSrcId, '')), ''), receipt)
         where d.RIW = djh and trim(coalesce(d.fstrProductID, '')) <> ''
           and coalesce(trim(w.fstr4), '') <> '发外入库'
         order by d.fintOrder;
    else
        delete from Kcgl_CalcKc where fstrBillType = 'RIW' and fstrBillNo = djh;
    end if;
    perform riw_recompute_receipt_lines(djh);
    if receipt is not null then
        update IWarehouseMaster
           set fdblwqJE1 = coalesce(fdblwqJE1, 0) + coalesce(m.fdblBillMoney, 0) * case when flag = '1' then -1 else 1 end,
               fdblwqJE2 = coalesce(fdblwqJE2, 0) + coalesce(m.fdblBillMoney, 0) * case when flag = '1' then -1 else 1 end
         where RKD = receipt;
    end if;
end
$$ language plpgsql;

-- Audit and un-audit of an outsourcing order (as in 0031); the un-audit locks the receipts
-- naming the order before it reads them and is refused while an audited one names it.
create or replace function SP_CALC_WXD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m Scgl_WaixieMaster;
    k varchar;
    still boolean;
begin
    returnstr := '';
    select * into m from Scgl_WaixieMaster where WXD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('Scgl_WaixieMaster', 'WXD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('WXD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'Scgl_WaixieMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
        if coalesce(m.fbitIsCheck, 0) = 0 then
            return_value := 1;
            return;
        end if;
        -- The outsourcing receipts naming the order locked first (key order): one being audited
        -- now is waited for and then seen. An audited one keeps the order audited, whatever it
        -- received.
        perform 1 from IWarehouseMaster r
         where r.RKD in (select d.RKD from IWarehouseDetail d where d.FstrSrcId = djh)
         order by r.RKD for update;
        if exists (select 1 from Scgl_WaixieDetail where WXD = djh and coalesce(fdbl3, 0) <> 0)
           or exists (select 1 from IWarehouseDetail d join IWarehouseMaster r on r.RKD = d.RKD
                       where d.FstrSrcId = djh and coalesce(r.fbitIsCheck, 0) <> 0) then
            returnstr := '单据已被调用,不能消审';
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('Scgl_WaixieMaster', 'WXD', 'fstr4', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    -- Rows in key order, so two orders naming the same rows never wait on each other in a circle.
    for k in select distinct d.fstrSrcKey from Scgl_WaixieDetail d
              where d.WXD = djh and coalesce(d.fstrSrcKey, '') <> '' order by d.fstrSrcKey loop
        if flag = '1' then
            perform wxd_mark_process_row(k, 1::smallint);
        else
            perform scgl_process_row_lock(k);
            still := exists (select 1 from Scgl_WaixieDetail d join Scgl_WaixieMaster o on o.WXD = d.WXD
                              where d.fstrSrcKey = k and d.WXD <> djh and coalesce(o.fbitIsCheck, 0) <> 0)
                  or exists (select 1 from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster s on s.SWK = d.SWK
                              where d.fstrSrcKey = k and coalesce(s.fbitIsCheck, 0) <> 0);
            if not still then
                perform wxd_mark_process_row(k, 0::smallint);
            end if;
        end if;
    end loop;
end
$$ language plpgsql;

-- The approval figures (as in 0039) with those of the outsourcing receipt (kind FWRK).
create or replace function approval_bill_figures(p_code varchar, p_djh varchar) returns jsonb as $$
declare
    c varchar := upper(trim(coalesce(p_code, '')));
    f jsonb := '{}'::jsonb;
    money numeric;
    discount numeric;
begin
    if c in ('YWD', 'CKD', 'SSD', 'BGJ', 'GZD', 'LLD') then
        -- totals, discounts, credit limit, special customer, cost, extra material
        f := f || coalesce(approval_bill_base_figures(c, p_djh), '{}'::jsonb);
    end if;
    if c = 'YWD' and exists (select 1 from OperationMaster where YWD = p_djh) then
        f := f || jsonb_build_object(
            '偏离最近销售价(%)', approval_recent_deviation('OperationDetail', 'OperationMaster', 'YWD', 'FstrproductId',
                                                           'fdblPrintPrice', 'OperationDetail', 'OperationMaster', 'YWD',
                                                           'FstrproductId', 'fdblPrintPrice', true, p_djh),
            '偏离报价(%)', approval_source_deviation('YWD', p_djh));
    elsif c = 'CKD' and exists (select 1 from OWarehouseMaster where CKD = p_djh) then
        -- The model names the order or the ticket by the delivery setting; both are given.
        f := f || jsonb_build_object(
            '偏离最近销售价(%)', approval_recent_deviation('OWarehouseDetail', 'OWarehouseMaster', 'CKD', 'fstrProductID',
                                                           'fdblProductPrice', 'OWarehouseDetail', 'OWarehouseMaster', 'CKD',
                                                           'fstrProductID', 'fdblProductPrice', true, p_djh),
            '偏离销售订单价格(%)', approval_drawn_deviation('CKD/YWD', p_djh),
            '偏离工艺单价格(%)', approval_drawn_deviation('CKD/GZD', p_djh));
    elsif c = 'SSD' then
        select fdbl3 into discount from SaleBillMaster where SSD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据折扣(%)', coalesce(discount, 0),
                '偏离最近销售价(%)', approval_recent_deviation('SaleBillDetail', 'SaleBillMaster', 'SSD', 'fstrProductID',
                                                               'fdblProductPrice', 'SaleBillDetail', 'SaleBillMaster', 'SSD',
                                                               'fstrProductID', 'fdblProductPrice', true, p_djh),
                '偏离送货单价格(%)', approval_drawn_deviation('SSD', p_djh));
        end if;
    elsif c = 'BGJ' and exists (select 1 from BGJMaster where BGJ = p_djh) then
        -- The largest discount of a line against its standard amount, in percent.
        f := f || jsonb_build_object('单价折扣(%)',
                                     round(coalesce((select max(q.Fdbl4) from BGJDetail q where q.BGJ = p_djh), 0), 4));
    elsif c = 'SOD' then
        select fdblBillMoney, fdbl3 into money, discount from StockOrderMaster where SOD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '单据折扣(%)', coalesce(discount, 0),
                '偏离最近采购价(%)', approval_recent_deviation('StockOrderDetail', 'StockOrderMaster', 'SOD', 'fstrProductID',
                                                               'fdblProductPrice', 'IWarehouseDetail', 'IWarehouseMaster',
                                                               'RKD', 'fstrProductID', 'fdblProductPrice', false, p_djh),
                '偏离设定采购价(%)', approval_set_price_deviation('StockOrderDetail', 'SOD', p_djh),
                '偏离工单数量', approval_ticket_quantity_deviation(p_djh));
        end if;
    elsif c = 'RKD' then
        select fdblBillMoney, fdbl3 into money, discount from IWarehouseMaster where RKD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '单据折扣(%)', coalesce(discount, 0),
                '偏离最近采购价(%)', approval_recent_deviation('IWarehouseDetail', 'IWarehouseMaster', 'RKD', 'fstrProductID',
                                                               'fdblProductPrice', 'IWarehouseDetail', 'IWarehouseMaster',
                                                               'RKD', 'fstrProductID', 'fdblProductPrice', false, p_djh),
                '偏离设定采购价(%)', approval_set_price_deviation('IWarehouseDetail', 'RKD', p_djh),
                '偏离采购订单价格(%)', approval_source_deviation('RKD', p_djh));
        end if;
    elsif c = 'RIW' then
        select fdblBillMoney, fdbl3 into money, discount from REIWarehouseMaster where RIW = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '单据折扣(%)', coalesce(discount, 0),
                '偏离最近采购价(%)', approval_recent_deviation('REIWarehouseDetail', 'REIWarehouseMaster', 'RIW', 'fstrProductID',
                                                               'fdblProductPrice', 'IWarehouseDetail', 'IWarehouseMaster',
                                                               'RKD', 'fstrProductID', 'fdblProductPrice', false, p_djh),
                '偏离设定采购价(%)', approval_set_price_deviation('REIWarehouseDetail', 'RIW', p_djh),
                '偏离采购入库价格(%)', approval_drawn_deviation('RIW', p_djh));
        end if;
    elsif c = 'CFD' then
        select fdblBillMoney, fdbl3 into money, discount from Cggl_CgglFareMaster where CFD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '单据折扣(%)', coalesce(discount, 0),
                '偏离最近采购价(%)', approval_recent_deviation('Cggl_CgglFareDetail', 'Cggl_CgglFareMaster', 'CFD', 'fstrProductID',
                                                               'fdblProductPrice', 'IWarehouseDetail', 'IWarehouseMaster',
                                                               'RKD', 'fstrProductID', 'fdblProductPrice', false, p_djh),
                '偏离设定采购价(%)', approval_set_price_deviation('Cggl_CgglFareDetail', 'CFD', p_djh),
                '偏离采购入库价格(%)', approval_drawn_deviation('CFD', p_djh));
        end if;
    elsif c = 'WXD' then
        select fdblBillMoney, fdbl3 into money, discount from Scgl_WaixieMaster where WXD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '单据折扣(%)', coalesce(discount, 0),
                '偏离报价时价格(%)', approval_drawn_deviation('WXD', p_djh));
        end if;
    elsif c = 'FWRK' then
        -- The outsourcing receipt: its total and discount as the purchase receipt's; each line's
        -- price against its outsourcing order line's, and against the price the job ticket's
        -- process was costed at (the order line's amount fdbl4 over its quantity
        -- fdblJiaoHuoQuantity), in percent, the largest line either way.
        select fdblBillMoney, fdbl3 into money, discount from IWarehouseMaster where RKD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '单据折扣(%)', coalesce(discount, 0),
                '偏离发外加工单价', round(coalesce((
                    select max(approval_pct(d.fdblProductPrice, o.fdblProductPrice))
                      from IWarehouseDetail d
                      join Scgl_WaixieDetail o on o.WXD = trim(d.FstrSrcId) and o.fintOrder::text = trim(d.FstrSrcOrder)
                     where d.RKD = p_djh), 0), 4),
                '偏离报价金额(%)', round(coalesce((
                    select max(approval_pct(d.fdblProductPrice,
                                            case when coalesce(o.fdblJiaoHuoQuantity, 0) <> 0
                                                 then o.fdbl4 / o.fdblJiaoHuoQuantity end))
                      from IWarehouseDetail d
                      join Scgl_WaixieDetail o on o.WXD = trim(d.FstrSrcId) and o.fintOrder::text = trim(d.FstrSrcOrder)
                     where d.RKD = p_djh), 0), 4));
        end if;
    end if;
    return f;
end
$$ language plpgsql stable;
