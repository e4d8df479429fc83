-- Runs the audit function of the bill of request q with flag 1 for its
-- requester, when there is one; the bill's checker is then p_checker (the
-- approver whose answer completed the approval) when given. Answers the audit's
-- return value (1 when there is no audit function) and, in returnstr, why the
-- bill is not audited when the audit refused it: its refusal text, the
-- models it still asks for, or the window's text for a refusal without a
-- reason; empty when the bill is audited or there was no audit to run.
create or replace function approval_run_audit(q CheckBillRequest, p_checker varchar default null,
                                              out return_value integer, out returnstr varchar) as $$
declare
    fn varchar;
    r record;
    mt regclass;
    key name;
    audited boolean;
    road text;
begin
    return_value := 1;
    returnstr := '';
    if q.fstrBillCode is null or q.fstrBillCode !~ '^[A-Za-z0-9_]+$' then
        return;
    end if;
    fn := 'sp_calc_' || lower(q.fstrBillCode);
    if not exists (select 1 from pg_proc where proname = fn) then
        return;
    end if;
    select t.tbl, t.key into mt, key from approval_bill_table(q.fstrMasterTable) t;
    -- A refused audit (a closed period, a rule of the bill) must not lose the answer that led
    -- to it: the request stays approved, the reason goes back to whoever answered and to the
    -- requester, who audits the bill again. Only the refusals the audit functions raise are
    -- answered so; any other error (a deadlock, a broken statement) fails the answer itself, so
    -- it is not taken for recorded.
    begin
        execute format('select * from %I(flag => $1, kjqj => $2, djh => $3, checkperson => $4, checkdate => $5, '
                       || 'returnstr => $6)', fn)
            into r using '1'::varchar, q.fstrPeriodID, q.fstrBillNumber, q.fstrRequester, localtimestamp(0),
                         ''::varchar;
    exception when raise_exception then
        returnstr := coalesce(nullif(trim(regexp_replace(sqlerrm, '^\[[A-Za-z0-9_]+\]', '')), ''), follow_up_refusal());
        return;
    end;
    return_value := r.return_value;
    if r.return_value = 0 and trim(coalesce(r.returnstr, '')) = '' then
        if trim(coalesce(p_checker, '')) <> '' and key is not null
           and exists (select 1 from pg_attribute a where a.attrelid = mt
                          and a.attname = 'fstrcheckperson' and not a.attisdropped) then
            -- The approver completes the audit: the checker is written on the audit road.
            road := audit_road_open();
            execute format('update %s set fstrCheckPerson = $1 where %I = $2 and coalesce(fbitIsCheck, 0) <> 0', mt, key)
                using p_checker, q.fstrBillNumber;
            perform audit_road_close(road);
        end if;
        return;
    end if;
    -- A bill audited already (a temporary pass audited it) has nothing to be told.
    if key is not null then
        execute format('select coalesce(fbitIsCheck, 0) <> 0 from %s where %I = $1', mt, key)
            into audited using q.fstrBillNumber;
        if audited then
            return;
        end if;
    end if;
    if r.returnstr like '%|%' then
        -- Models the audit asks for now (made active since the hand-off): the requester hands
        -- the bill off again.
        returnstr := '还需审批:' || array_to_string(array(
            select regexp_replace(m, '^\[[^]]*\]', '') from unnest(string_to_array(r.returnstr, '|')) m
             where trim(m) <> ''), '、');
    else
        returnstr := coalesce(nullif(trim(r.returnstr), ''), follow_up_refusal());
    end if;
end
$$ language plpgsql;
