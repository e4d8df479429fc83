-- Audit and un-audit of a sales return: the delivery notes it names are locked
-- right after the return and one that is not audited refuses the audit, before the approval
-- evaluation, which is given the return's figures (approval_return_figures) once an active model
-- names returns.
create or replace function SP_CALC_ROW(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m ReOWarehouseMaster;
    note varchar;
    sign integer := case when flag = '1' then 1 else -1 end;
begin
    returnstr := '';
    select * into m from ReOWarehouseMaster where ROW = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('ReOWarehouseMaster', 'ROW', flag, djh, checkdate);
    note := nullif(trim(coalesce(m.fstrSrcId, '')), '');
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        if follow_up_sources_unaudited('ROW', djh) then
            returnstr := follow_up_refusal();
            return_value := 1;
            return;
        end if;
        returnstr := coalesce(missing_item_code_refusal('ROW', djh), '');
        if returnstr <> '' then
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('ROW', djh, checkperson, kjqj,
                                     case when exists (select 1 from CheckMBMaster k
                                                        where coalesce(k.FbitJiHuo, 0) <> 0 and coalesce(k.FbitSellTuiHuo, 0) <> 0)
                                          then approval_return_figures(djh)
                                          else jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0),
                                                                  '单据折扣(%)', coalesce(m.fdbl3, 0)) end,
                                     'ReOWarehouseMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif coalesce(m.fbitIsCheck, 0) = 0 then
        returnstr := '单据未审核';
        return_value := 1;
        return;
    else
        perform 1 from OWarehouseMaster o
         where o.CKD in (select l.ckd from row_delivery_lines(djh) l) or o.CKD = note
         order by o.CKD
           for update;
    end if;
    return_value := audit_bill('ReOWarehouseMaster', 'ROW', 'fstr4', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                   fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney)
        select 'ROW', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstr5), ''), m.fstrCustomerID,
               coalesce(nullif(trim(coalesce(d.fstrWarehouseID, '')), ''), nullif(trim(coalesce(d.fstrckid, '')), ''),
                        trim(coalesce(w.fstrWarehouseID, '')), ''),
               coalesce(d.fdblProductQuantity, 0),
               coalesce(d.fdblWBMoney, 0) - coalesce(d.fdblslRMBMoney, 0)
          from ReOWarehouseDetail d
          left join OWarehouseDetail w on w.CKD = trim(d.fstrSrcId) and w.fintOrder = d.fstrSrcIdOrder
         where d.ROW = djh and trim(coalesce(d.fstrProductID, '')) <> ''
         order by d.fintOrder;
    else
        delete from Kcgl_CalcCPKc where fstrBillType = 'ROW' and fstrBillNo = djh;
    end if;
    perform row_recompute_delivery_lines(djh);
    if note is not null and exists (select 1 from OWarehouseMaster o where o.CKD = note) then
        update OWarehouseMaster
           set fdblwq2 = coalesce(fdblwq2, 0) - sign * coalesce(m.fdblBillMoney, 0)
         where CKD = note;
        update ReOWarehouseMaster set fdblwq2 = 0 where ROW = djh;
    else
        update ReOWarehouseMaster
           set fdblwq2 = case when flag = '1' then -coalesce(m.fdblBillMoney, 0) else 0 end
         where ROW = djh;
    end if;
end
$$ language plpgsql;
