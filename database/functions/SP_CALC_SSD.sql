-- Audit and un-audit of a sales invoice: the audit locks the delivery notes its
-- lines name and refuses one that is not audited, before the approval evaluation.
create or replace function SP_CALC_SSD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m SaleBillMaster;
    blocker varchar;
    opening numeric;
begin
    returnstr := '';
    select * into m from SaleBillMaster where SSD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    -- A line whose money the bill takes as a fault is refused before anything is asked or booked.
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform money_line_guard('SSD', djh);
    end if;
    perform audit_period_guard('SaleBillMaster', 'SSD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            return_value := 1;
            return;
        end if;
        perform follow_up_sources_unaudited('SSD', djh);
        returnstr := approval_models('SSD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)),
                                     'SaleBillMaster', 'fstr3');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
        if to_regclass('cwgl_skd_view') is not null then
            execute 'select SKD from Cwgl_SKD_View where fstrSrcId = $1 and coalesce(fbitIsCheck, 0) <> 0 limit 1'
                into blocker using djh;
        end if;
        if blocker is null and coalesce(m.fdblSkMoney, 0) <> 0 then
            blocker := '';
        end if;
        if blocker is not null then
            returnstr := '单据已被收款单调用,不能消审,请先消审收款单号：' || blocker;
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('SaleBillMaster', 'SSD', 'fstr3', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    select coalesce(sum(coalesce(fdblProductMoney, 0)), 0) into opening
      from SaleBillDetail where SSD = djh and trim(coalesce(fstrSrcId, '')) = 'QCQP';
    if opening <> 0 then
        update CustomerINIT
           set fdblbalancesys = coalesce(fdblbalancesys, 0) - case when flag = '1' then opening else -opening end
         where fstrCustomerID = m.fstrCustomerID;
    end if;
    if flag = '1' then
        update SaleBillMaster set fdblSkMoney = 0 where SSD = djh;
    end if;
    perform recompute_delivery_invoiced(djh);
end
$$ language plpgsql;
