-- Refuses, by raising [PERIOD_CLOSED], an audit (flag "1") whose check date lies in a closed
-- period, and an un-audit (flag "0") of a bill whose stored check date lies in no open period:
-- in a closed one, in none at all (nothing says such a month is open), or, unless option
-- YbszCbm29 (cross-month changes) is "-1", in another period than the day of the un-audit
-- (p_date, the login date). What an earlier month booked stays as it was. Raising rolls back
-- whatever the calling audit function wrote, and the approval completion (approval_run_audit)
-- keeps the request approved. The names of table and columns come from the calling function,
-- never from a user.
create or replace function audit_period_guard(p_master varchar, p_key varchar, p_flag varchar, p_djh varchar,
                                              p_date timestamp) returns void as $$
declare
    stored timestamp;
    stored_period varchar;
begin
    if p_flag = '1' then
        if account_period_closed(coalesce(p_date, localtimestamp(0))) then
            raise exception '[PERIOD_CLOSED] 本月已经结帐,请重新选择登录日期';
        end if;
    elsif p_flag = '0' then
        execute format('select fdatCheckDate from %I where %I = $1 and coalesce(fbitIsCheck, 0) <> 0',
                       lower(p_master), lower(p_key))
            into stored using p_djh;
        if stored is null then
            return;
        end if;
        stored_period := account_period_of(stored);
        if stored_period is null or account_period_closed(stored) then
            raise exception '[PERIOD_CLOSED] 已经结帐,不能消审单据';
        end if;
        if coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm29'), '') <> '-1'
           and stored_period is distinct from account_period_of(coalesce(p_date, localtimestamp(0))) then
            raise exception '[PERIOD_CLOSED] 已经结帐,不能消审单据';
        end if;
    end if;
end
$$ language plpgsql;
