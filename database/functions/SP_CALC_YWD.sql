-- Audit ("1") and un-audit ("0") of a sales order: the audit locks the quotations
-- its lines name and refuses one that is not audited; the un-audit locks the notes and tickets
-- that name the order before the order.
create or replace function SP_CALC_YWD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m OperationMaster;
    limitmoney numeric;
    receivable numeric;
begin
    returnstr := '';
    if flag = '0' then
        perform follow_up_lock_users('YWD', djh);
    end if;
    select * into m from OperationMaster where YWD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    -- A line whose money the bill takes as a fault is refused before anything is asked or booked.
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform money_line_guard('YWD', djh);
    end if;
    perform audit_period_guard('OperationMaster', 'YWD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) = 0 then
            perform follow_up_sources_unaudited('YWD', djh);
        end if;
        select coalesce(fdblwarningMoney, 0) into limitmoney from Customer where fstrCustomerID = m.fstrCustomerID;
        select coalesce(QMYS, 0) into receivable
          from SP_Cwgl_YskzlfxDetail(m.fstrCustomerID, to_char(coalesce(checkdate, now()), 'YYYY-MM-DD'), '销售发票');
        returnstr := approval_models('YWD', djh, checkperson, kjqj,
            jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0),
                               '单据折扣(%)', coalesce(m.fdbl3, 0),
                               '偏离信用限额(元)', coalesce(receivable, 0) + coalesce(m.fdblBillMoney, 0) - coalesce(limitmoney, 0)),
            'OperationMaster', 'fstr5');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) <> 0 then
        returnstr := ywd_uncheck_blocker(djh);
        if returnstr <> '' then
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('OperationMaster', 'YWD', 'fstr5', flag, djh, checkperson, checkdate);
    if return_value = 0 then
        update OperationMaster set fintVersion = coalesce(fintVersion, 0) + 1 where YWD = djh;
        perform recompute_quote_taken(djh);
    end if;
end
$$ language plpgsql;
