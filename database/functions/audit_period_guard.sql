-- Refuses, by raising [PERIOD_CLOSED], an audit (flag "1") whose check date lies in a closed
-- period or in no period at all (nothing says such a month is open, and its bill could never be
-- un-audited), and an un-audit (flag "0") of an audited bill whose stored check date lies in no
-- open period: in a closed one, in none at all, on no day at all, or, unless option YbszCbm29
-- (cross-month changes) is "-1", in another period than the day of the un-audit (p_date, the
-- login date). What an earlier month booked stays as it was. The period row is read under a
-- share lock held to the end of the calling transaction: a close (an update of that row) waits
-- for the audits running in its month, and an audit that starts while a close is running waits
-- for it and then sees the month closed. Raising rolls back whatever the calling audit function
-- wrote, and the approval completion (approval_run_audit) keeps the request approved. The names
-- of table and columns come from the calling function, never from a user.
create or replace function audit_period_guard(p_master varchar, p_key varchar, p_flag varchar, p_djh varchar,
                                              p_date timestamp) returns void as $$
declare
    stored timestamp;
    audited boolean;
    period_id varchar;
    period_used smallint;
    day_period varchar;
begin
    if p_flag = '1' then
        select trim(a.fstrPeriodID), coalesce(a.fstrIsUsed, 0) into period_id, period_used
          from AccountPeriod a
         where coalesce(p_date, localtimestamp(0))::date between a.fdatStart::date and a.fdatEnd::date
         order by a.fstrPeriodID limit 1
           for share;
        if period_id is null then
            raise exception '[PERIOD_CLOSED] 审核日期不在任何会计期间内,不能审核单据';
        end if;
        if period_used <> 0 then
            raise exception '[PERIOD_CLOSED] 本月已经结帐,请重新选择登录日期';
        end if;
    elsif p_flag = '0' then
        execute format('select true, fdatCheckDate from %I where %I = $1 and coalesce(fbitIsCheck, 0) <> 0',
                       lower(p_master), lower(p_key))
            into audited, stored using p_djh;
        if audited is null then
            return;
        end if;
        if stored is not null then
            select trim(a.fstrPeriodID), coalesce(a.fstrIsUsed, 0) into period_id, period_used
              from AccountPeriod a
             where stored::date between a.fdatStart::date and a.fdatEnd::date
             order by a.fstrPeriodID limit 1
               for share;
        end if;
        if period_id is null or period_used <> 0 then
            raise exception '[PERIOD_CLOSED] 已经结帐,不能消审单据';
        end if;
        if coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm29'), '') <> '-1' then
            day_period := account_period_of(coalesce(p_date, localtimestamp(0)));
            if period_id is distinct from day_period then
                raise exception '[PERIOD_CLOSED] 已经结帐,不能消审单据';
            end if;
        end if;
    end if;
end
$$ language plpgsql;
