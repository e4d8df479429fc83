-- The frame of every audit function: the period guard first; then flag '1' marks the bill audited
-- (checker, date, closed state) and '0' reopens it ("未定") and withdraws its approval request.
-- Answers 0 when the bill changed state, 1 when it already stood so. The flag, checker and date
-- are written on the audit road (audit_road_open), the only way they change.
create or replace function audit_bill(p_master varchar, p_key varchar, p_state varchar, p_flag varchar, p_djh varchar,
                                      p_person varchar, p_date timestamp, p_closed_state varchar default '已审核')
    returns integer as $$
declare
    n integer;
    m varchar := lower(p_master);
    k varchar := lower(p_key);
    st varchar := lower(p_state);
    road text;
begin
    perform audit_period_guard(p_master, p_key, p_flag, p_djh, p_date);
    road := audit_road_open();
    if p_flag = '1' then
        execute format('update %I set fbitIsCheck = 1, fstrCheckPerson = $1, fdatCheckDate = $2, %I = $3 '
                       || 'where %I = $4 and coalesce(fbitIsCheck, 0) = 0', m, st, k)
            using p_person, p_date, p_closed_state, p_djh;
    elsif p_flag = '0' then
        execute format('update %I set fbitIsCheck = 0, %I = $1 where %I = $2 and coalesce(fbitIsCheck, 0) <> 0',
                       m, st, k)
            using '未定', p_djh;
    else
        raise exception '[AUDIT_FLAG] 审核标志不正确: %', coalesce(p_flag, '');
    end if;
    get diagnostics n = row_count;
    perform audit_road_close(road);
    if n = 1 and p_flag = '0' then
        perform approval_withdraw(p_djh);
    end if;
    return case when n = 1 then 0 else 1 end;
end
$$ language plpgsql;
