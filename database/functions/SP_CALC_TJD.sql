-- Audit ("1") and un-audit ("0") of an adjustment: only its flag, checker and check date. What
-- an audited adjustment means is read where the figures are worked out (cwgl_adjustment_sum).
-- No approval model applies to adjustments.
create or replace function SP_CALC_TJD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    a YsYfAdjust;
    road text;
begin
    returnstr := '';
    return_value := 1;
    select * into a from YsYfAdjust where TJD = djh for update;
    if not found then
        returnstr := '单据不存在';
        return;
    end if;
    perform audit_period_guard('YsYfAdjust', 'TJD', flag, djh, checkdate);
    if flag = '1' then
        if coalesce(a.fbitIsCheck, 0) <> 0 then
            returnstr := '单据已审核';
            return;
        end if;
        if round(coalesce(a.fdblBILLMoney, 0), 4) = 0 then
            returnstr := '金额不为空';
            return;
        end if;
        if trim(coalesce(a.fstrBillType, '')) not in ('应收款', '应付款', '销售欠票', '采购欠票') then
            returnstr := '调整类型不为空';
            return;
        end if;
        road := audit_road_open();
        update YsYfAdjust set fbitIsCheck = 1, fstrCheckPerson = checkperson, fdatCheckDate = checkdate where TJD = djh;
        perform audit_road_close(road);
        return_value := 0;
    elsif flag = '0' then
        if coalesce(a.fbitIsCheck, 0) = 0 then
            returnstr := '单据未审核';
            return;
        end if;
        road := audit_road_open();
        update YsYfAdjust set fbitIsCheck = 0 where TJD = djh;
        perform audit_road_close(road);
        return_value := 0;
    else
        raise exception '[AUDIT_FLAG] 审核标志不正确: %', coalesce(flag, '');
    end if;
end
$$ language plpgsql;
