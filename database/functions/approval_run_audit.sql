-- Runs the audit function of the bill of request q with flag 1 for its
-- requester, when there is one; the bill's checker is then p_checker (the
-- approver whose answer completed the approval) when given. Answers its return
-- value (1 when there is no audit function or it failed).
create or replace function approval_run_audit(q CheckBillRequest, p_checker varchar default null) returns integer as $$
declare
    fn varchar;
    r record;
    mt regclass;
    key name;
begin
    if q.fstrBillCode is null or q.fstrBillCode !~ '^[A-Za-z0-9_]+$' then
        return 1;
    end if;
    fn := 'sp_calc_' || lower(q.fstrBillCode);
    if not exists (select 1 from pg_proc where proname = fn) then
        return 1;
    end if;
    -- A refused audit (a closed period, a rule of the bill) must not lose the answer that led
    -- to it: the request stays approved and the requester audits the bill again.
    begin
        execute format('select * from %I(flag => $1, kjqj => $2, djh => $3, checkperson => $4, checkdate => $5, '
                       || 'returnstr => $6)', fn)
            into r using '1'::varchar, q.fstrPeriodID, q.fstrBillNumber, q.fstrRequester, localtimestamp(0),
                         ''::varchar;
    exception when others then
        return 1;
    end;
    if r.return_value = 0 and trim(coalesce(p_checker, '')) <> '' and q.fstrMasterTable ~ '^[A-Za-z0-9_]+$' then
        mt := to_regclass(lower(q.fstrMasterTable));
        select a.attname into key
          from pg_index i join pg_attribute a on a.attrelid = i.indrelid and a.attnum = i.indkey[0]
         where i.indrelid = mt and i.indisprimary;
        if key is not null and exists (select 1 from pg_attribute a where a.attrelid = mt
                                          and a.attname = 'fstrcheckperson' and not a.attisdropped) then
            execute format('update %s set fstrCheckPerson = $1 where %I = $2 and coalesce(fbitIsCheck, 0) <> 0', mt, key)
                using p_checker, q.fstrBillNumber;
        end if;
    end if;
    return r.return_value;
end
$$ language plpgsql;
