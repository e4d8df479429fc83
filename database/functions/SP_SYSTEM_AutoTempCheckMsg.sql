-- The temporary pass: the running requests of the bill are marked passed for
-- now, by whom and when, and the bill's audit runs at once. The approvers
-- still answer; their answers are recorded as usual. return_value is the
-- audit's (1 when no request was running); returnstr says why the audit
-- refused the bill, empty when it audited it.
create or replace function SP_SYSTEM_AutoTempCheckMsg(loginname varchar, djh varchar, out return_value integer,
                                                      out returnstr varchar) as $$
declare
    q CheckBillRequest;
    u UserTable;
begin
    returnstr := '';
    if coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm16'), '') <> '-1' then
        raise exception '[APPROVAL_TEMP_OFF] 未启用临时审核功能';
    end if;
    u := approval_user(loginname);
    -- The bill's header before its requests, the order a save of the bill locks them.
    perform approval_lock_bill(r.fstrMasterTable, r.fstrBillNumber) from CheckBillRequest r
     where r.fstrBillNumber = SP_SYSTEM_AutoTempCheckMsg.djh and r.fstrState = '审批中' and r.fstrMasterTable is not null;
    update CheckBillRequest set fbitTempPass = 1, fstrTempPerson = u.UserName, fdatTempPass = localtimestamp(0)
     where fstrBillNumber = SP_SYSTEM_AutoTempCheckMsg.djh and fstrState = '审批中';
    if not found then
        return_value := 1;
        return;
    end if;
    select * into q from CheckBillRequest where fstrBillNumber = SP_SYSTEM_AutoTempCheckMsg.djh
       and fstrState = '审批中' order by fintID limit 1;
    select a.return_value, a.returnstr into return_value, returnstr from approval_run_audit(q) a;
end
$$ language plpgsql;
