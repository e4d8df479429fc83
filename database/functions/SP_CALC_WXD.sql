-- Audit and un-audit of an outsourcing order; the un-audit locks the receipts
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
    -- A line whose money the bill takes as a fault is refused before anything is asked or booked.
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform money_line_guard('WXD', djh);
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
