-- Audit ("1") and un-audit ("0") of a dispatch note: the note locked, the closed-period guard,
-- an audited note not audited again ("单据已审核") nor an open one un-audited ("单据未审核"), a
-- note without driver, start date or a delivery note on a line not audited; the approval
-- evaluation, then audit_bill on fstrStatus. Nothing is booked.
create or replace function SP_CALC_LDC(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m Logistics_DispatchCarMaster;
begin
    returnstr := '';
    return_value := 1;
    select * into m from Logistics_DispatchCarMaster where LDC = trim(djh) for update;
    if not found then
        returnstr := '单据不存在';
        return;
    end if;
    perform audit_period_guard('Logistics_DispatchCarMaster', 'LDC', flag, m.LDC, checkdate);
    if flag = '1' then
        if coalesce(m.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return;
        end if;
        if trim(coalesce(m.fstrDriver, '')) = '' then
            returnstr := '''驾驶员''不能为空';
            return;
        end if;
        if m.fdatStartdate is null then
            returnstr := '''送货日期''不能为空';
            return;
        end if;
        if not exists (select 1 from Logistics_DispatchCarDetail d
                        where d.LDC = m.LDC and trim(coalesce(d.fstrSrcType, '')) <> '') then
            returnstr := '''主体内容''不能为空';
            return;
        end if;
        returnstr := approval_models('LDC', m.LDC, checkperson, kjqj, '{}'::jsonb, 'Logistics_DispatchCarMaster', 'fstrStatus');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    elsif flag = '0' then
        if coalesce(m.fbitIsCheck, 0) = 0 then
            returnstr := '单据未审核';
            return;
        end if;
    else
        raise exception '[AUDIT_FLAG] 审核标志不正确: %', coalesce(flag, '');
    end if;
    return_value := audit_bill('Logistics_DispatchCarMaster', 'LDC', 'fstrStatus', flag, m.LDC, checkperson, checkdate);
end
$$ language plpgsql;
