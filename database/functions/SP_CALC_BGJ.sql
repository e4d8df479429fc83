-- Audit and un-audit of a quotation, with the orders that name it locked before the
-- quotation on un-audit.
create or replace function SP_CALC_BGJ(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    m BGJMaster;
    hit varchar;
begin
    returnstr := '';
    if flag = '0' then
        perform follow_up_lock_users('BGJ', djh);
    end if;
    select * into m from BGJMaster where BGJ = trim(djh) for update;
    if not found then
        return_value := 1;
        return;
    end if;
    -- A line whose money the bill takes as a fault is refused before anything is asked or booked.
    if flag = '1' and coalesce(m.fbitIsCheck, 0) = 0 then
        perform money_line_guard('BGJ', m.BGJ);
    end if;
    perform audit_period_guard('BGJMaster', 'BGJ', flag, m.BGJ, checkdate);
    if flag = '1' then
        returnstr := approval_models('BGJ', m.BGJ, checkperson, kjqj,
            jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)), 'BGJMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) <> 0 then
        select o.YWD into hit from OperationMaster o
         where coalesce(o.fbitIsCheck, 0) <> 0
           and o.YWD in (select d.YWD from OperationDetail d where trim(d.fstr3) = m.BGJ)
         order by o.YWD limit 1;
        if hit is not null then
            returnstr := '单据已被销售订单调用,不能消审,请先消审订单号：' || hit;
            return_value := 1;
            return;
        end if;
    end if;
    return_value := audit_bill('BGJMaster', 'BGJ', 'fstr4', flag, m.BGJ, checkperson, checkdate);
    if return_value = 0 then
        update BGJMaster set fintVersion = coalesce(fintVersion, 0) + 1 where BGJ = m.BGJ;
    end if;
end
$$ language plpgsql;
