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
    perform audit_period_guard('ProductIWMaster', 'PKD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        if follow_up_sources_unaudited('PKD', djh) then
            returnstr := follow_up_refusal();
            return_value := 1;
            return;
        end if;
        returnstr := coalesce(missing_item_code_refusal('PKD', djh), '');
        if returnstr <> '' then
            return_value := 1;
            return;
        end if;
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
        if hit is not null then
            returnstr := '单据已被送货单调用,不能消审,请先消审送货单号：' || hit;
            return_value := 1;
            return;
        end if;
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
    perform pkd_recompute_tickets(djh);
end
$$ language plpgsql;
