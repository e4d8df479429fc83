-- Un-audits only in an open period that holds the bill's check date (and, unless cross-month
-- changes are allowed, the period of the day of the un-audit); login names unique in the
-- table, the duplicates there are renamed first and each renaming written to the log.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The id of the account period holding a day; null when no period holds it.
create or replace function account_period_of(p_day timestamp) returns varchar as $$
    select trim(a.fstrPeriodID) from AccountPeriod a
     where p_day::date between a.fdatStart::date and a.fdatEnd::date
     order by a.fstrPeriodID limit 1
$$ language sql stable;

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

-- Login names: a user logs in by it, so two users sharing one could be told apart only by their
-- passwords. Of each group of users sharing a trimmed login name the first (lowest id, the one
-- the login tried first) keeps it; every other gets it cut to fit, "#" and the user's id, and a
-- log row says so (the administrator reads it in the log viewer and tells the user). Roles and
-- empty names have no login. The first of a group is never renamed, so the renaming does not
-- depend on the order the rows are changed in.
insert into UCLog (IdUser, ComputerName, MSG, Data, Level)
select u.IdUser, '',
       '登录名"' || trim(u.LoginName) || '"与其他用户重复,已改为"'
           || substr(trim(u.LoginName), 1, 15 - length('#' || u.IdUser)) || '#' || u.IdUser || '",请通知该用户',
       to_char(localtimestamp(0), 'YYYYMMDDHH24MISS'), 0
  from UserTable u
 where trim(coalesce(u.LoginName, '')) <> ''
   and exists (select 1 from UserTable o where trim(o.LoginName) = trim(u.LoginName) and o.IdUser < u.IdUser);

update UserTable set LoginName = substr(trim(LoginName), 1, 15 - length('#' || IdUser)) || '#' || IdUser
 where trim(coalesce(LoginName, '')) <> ''
   and exists (select 1 from UserTable o where trim(o.LoginName) = trim(UserTable.LoginName) and o.IdUser < UserTable.IdUser);

create unique index UserTable_LoginNameUnique on UserTable ((trim(LoginName))) where trim(LoginName) <> '';
