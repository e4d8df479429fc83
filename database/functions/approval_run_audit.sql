-- Runs the audit function of the bill of request q with flag 1 for its
-- requester, when there is one. Answers its return value (1 when there is
-- no audit function or it failed).
create or replace function approval_run_audit(q CheckBillRequest) returns integer as $$
declare
    fn varchar;
    r record;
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
    return r.return_value;
end
$$ language plpgsql;
