-- Audit and un-audit of a sales return: the delivery notes it names are locked
-- right after the return and one that is not audited refuses the audit, before the approval
-- evaluation, which is given the return's figures (approval_return_figures) once an active model
-- names returns.
create or replace function SP_CALC_ROW(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m ReOWarehouseMaster;
    note varchar;
    applied numeric;
    sign integer := case when flag = '1' then 1 else -1 end;
begin
    returnstr := '';
    select * into m from ReOWarehouseMaster where ROW = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    -- A line moving nothing or less than nothing is refused before anything is asked or booked.
    if flag = '1' then
        perform stock_line_guard('ROW', djh);
    end if;
    -- A line whose money the bill takes as a fault is refused before anything is asked or booked.
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform money_line_guard('ROW', djh);
    end if;
    perform audit_period_guard('ReOWarehouseMaster', 'ROW', flag, djh, checkdate);
    note := nullif(trim(coalesce(m.fstrSrcId, '')), '');
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return_value := 1;
            return;
        end if;
        perform follow_up_sources_unaudited('ROW', djh);
        returnstr := coalesce(missing_item_code_refusal('ROW', djh), '');
        if returnstr <> '' then
            return_value := 1;
            return;
        end if;
        -- No delivery line takes back more than it delivered: this return with the audited ones
        -- (the notes are locked above, so two returns audited at once count each other).
        -- The refusal names the line, what it takes back (with the audited returns where they
        -- add to it) and what the note delivered, as the purchase return's does.
        select '第' || min(r.fintOrder) || '行的退货数量'
                   || rtrim(to_char(sum(coalesce(r.fdblProductQuantity, 0)), 'FM999999999990.999999'), '.')
                   || case when round(sum(coalesce(r.fdblProductQuantity, 0)), 6) <> round(q.returned, 6)
                           then '(连同已审核的退货共' || rtrim(to_char(q.returned, 'FM999999999990.999999'), '.') || ')'
                           else '' end
                   || '超出送货单' || l.ckd || '第' || l.line || '行的送货数量'
                   || rtrim(to_char(coalesce(w.fdblProductQuantity, 0), 'FM999999999990.999999'), '.')
          into returnstr
          from row_delivery_lines(djh) l
          join ReOWarehouseDetail r on r.ROW = djh and r.fstrSrcId = l.ckd and r.fstrSrcIdOrder = l.line
                                   and trim(coalesce(r.fstrProductID, '')) <> ''
          left join OWarehouseDetail w on w.CKD = l.ckd and w.fintOrder = l.line
          cross join lateral (select coalesce(sum(coalesce(d.fdblProductQuantity, 0)), 0) as returned
                                from ReOWarehouseDetail d join ReOWarehouseMaster o on o.ROW = d.ROW
                               where (coalesce(o.fbitIsCheck, 0) <> 0 or o.ROW = djh)
                                 and d.fstrSrcId = l.ckd and d.fstrSrcIdOrder = l.line
                                 and trim(coalesce(d.fstrProductID, '')) <> '') q
         where round(q.returned, 6) > round(coalesce(w.fdblProductQuantity, 0), 6)
         group by l.ckd, l.line, q.returned, w.fdblProductQuantity
         order by min(r.fintOrder) limit 1;
        if coalesce(returnstr, '') <> '' then
            return_value := 1;
            return;
        end if;
        returnstr := '';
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
    -- A later confirmed product count took in this bill's movements: it is un-audited first.
    if flag = '0' then
        perform product_count_guard('ROW', djh);
        -- Goods it brought in that a later bill took out again keep it audited (cpstock_unaudit_guard).
        perform cpstock_unaudit_guard('ROW', djh);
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
        -- The return lowers its note's open amount as far as 0; what the customer had paid
        -- beyond that stays open on the return itself, as the customer's credit (as a return
        -- naming no note), so the note's open amount stays within 0 and its amount. The
        -- un-audit gives back to the note only what the return took off it.
        if flag = '1' then
            select case when coalesce(m.fdblBillMoney, 0) > 0
                        then least(coalesce(m.fdblBillMoney, 0),
                                   greatest(coalesce(o.fdblwq2, 0) + coalesce(o.fdblwq3, 0) - coalesce(o.fdblBillMoney, 0), 0))
                        else coalesce(m.fdblBillMoney, 0) end
              into applied
              from OWarehouseMaster o where o.CKD = note;
        else
            applied := coalesce(m.fdblBillMoney, 0) + coalesce(m.fdblwq2, 0);
        end if;
        update OWarehouseMaster
           set fdblwq2 = coalesce(fdblwq2, 0) - sign * applied
         where CKD = note;
        update ReOWarehouseMaster
           set fdblwq2 = case when flag = '1' then applied - coalesce(m.fdblBillMoney, 0) else 0 end
         where ROW = djh;
    else
        update ReOWarehouseMaster
           set fdblwq2 = case when flag = '1' then -coalesce(m.fdblBillMoney, 0) else 0 end
         where ROW = djh;
    end if;
end
$$ language plpgsql;
