-- Audit and un-audit of a purchase invoice, its receipts locked first and refused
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
    -- A line whose money the bill takes as a fault is refused before anything is asked or booked.
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform money_line_guard('CFD', djh);
    end if;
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
        -- No receipt line is invoiced past what it received, less what went back to the supplier:
        -- this invoice with the audited ones. The receipts are locked above, so of two invoices
        -- audited at once the second waits and then counts the first.
        select '第' || min(d.fintOrder) || '行的发票数量超出入库单' || trim(d.fstrSrcId) || '第' || trim(d.fstrSrcOrder)
               || '行的入库数量'
          into returnstr
          from Cggl_CgglFareDetail d
          left join IWarehouseDetail i on i.RKD = trim(d.fstrSrcId) and i.fintOrder::text = trim(d.fstrSrcOrder)
         where d.CFD = djh and lower(trim(coalesce(d.fstr1, ''))) = 'rkd' and trim(coalesce(d.fstrSrcOrder, '')) <> ''
           and round(coalesce((select sum(coalesce(x.fdblproductquantity, 0))
                                 from Cggl_CgglFareDetail x join Cggl_CgglFareMaster o on o.CFD = x.CFD
                                where (coalesce(o.fbitIsCheck, 0) <> 0 or o.CFD = djh)
                                  and lower(trim(coalesce(x.fstr1, ''))) = 'rkd'
                                  and trim(x.fstrSrcId) = trim(d.fstrSrcId) and trim(x.fstrSrcOrder) = trim(d.fstrSrcOrder)), 0), 4)
               > round(coalesce(i.fdblProductQuantity, 0) - coalesce(i.fdblxs2, 0), 4)
         group by trim(d.fstrSrcId), trim(d.fstrSrcOrder)
         order by min(d.fintOrder) limit 1;
        if coalesce(returnstr, '') <> '' then
            return_value := 1;
            return;
        end if;
        returnstr := '';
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
        -- A payment writes the invoice off by a line naming it, or by an advance line applied
        -- to it (the invoice in fstr1).
        select FKD into blocker from CWGL_FKD_VIEW
         where trim(fstrSrcId) = trim(djh) and coalesce(fbitIsCheck, 0) <> 0
         order by FKD limit 1;
        if blocker is null then
            select d.FKD into blocker from StockSettleDetail d join StockSettleMaster p on p.FKD = d.FKD
             where trim(coalesce(d.fstr4, '')) = '预付款' and trim(coalesce(d.fstr1, '')) = trim(djh)
               and round(coalesce(d.fdblFKMoney, 0), 4) <> 0 and coalesce(p.fbitIsCheck, 0) <> 0
             order by d.FKD limit 1;
        end if;
        if blocker is not null then
            returnstr := '单据已被付款单调用,不能消审,请先消审付款单号：' || trim(blocker);
            return_value := 1;
            return;
        end if;
        -- Whatever else moved the open amount (a hand change) would be lost by the un-audit.
        if round(coalesce(m.fdblwqje1, 0), 4) <> round(coalesce(m.fdblBillMoney, 0), 4) then
            returnstr := '单据已付款,不能消审';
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
