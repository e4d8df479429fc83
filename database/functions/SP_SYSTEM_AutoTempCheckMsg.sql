-- The temporary pass: the running requests of the bill are marked passed for
-- now, by whom and when, and the bill's audit runs at once. The approvers
-- still answer; their answers are recorded as usual.
create or replace function SP_SYSTEM_AutoTempCheckMsg(loginname varchar, djh varchar, out return_value integer) as $$
declare
    q CheckBillRequest;
    u UserTable;
begin
    if coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm16'), '') <> '-1' then
        raise exception '[APPROVAL_TEMP_OFF] 未启用临时审核功能';
    end if;
    u := approval_user(loginname);
    update CheckBillRequest set fbitTempPass = 1, fstrTempPerson = u.UserName, fdatTempPass = localtimestamp(0)
     where fstrBillNumber = SP_SYSTEM_AutoTempCheckMsg.djh and fstrState = '审批中';
    if not found then
        return_value := 1;
        return;
    end if;
    select * into q from CheckBillRequest where fstrBillNumber = SP_SYSTEM_AutoTempCheckMsg.djh
       and fstrState = '审批中' order by fintID limit 1;
    return_value := approval_run_audit(q);
end
$$ language plpgsql;
