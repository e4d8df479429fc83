-- Refuses, by raising [PERIOD_CLOSED], an audit (flag "1") whose check date lies in a closed
-- period or in no period at all (nothing says such a month is open, and its bill could never be
-- un-audited), and an un-audit (flag "0") of an audited bill whose stored check date lies in no
-- open period: in a closed one, in none at all, on no day at all, or, unless option YbszCbm29
-- (cross-month changes) is "-1", in no period that also holds the day of the un-audit (p_date,
-- the login date); a check date or login date that no period holds is refused as such, naming
-- the day, not as a closed month. A day counts as closed when any period holding it is closed, so periods that
-- overlap (made before periods were kept apart) never let one open period speak for a closed
-- month. An audit without a check date is refused with [AUDIT_DATE]: the bill would be audited on
-- no day, in no period, and could never be un-audited. What an earlier month booked stays as it
-- was. The period rows are read under a share lock held to the end of the calling transaction: a
-- close (an update of such a row) waits for the audits running in its month, and an audit that
-- starts while a close is running waits for it and then sees the month closed. Raising rolls back
-- whatever the calling audit function wrote, and the approval completion (approval_run_audit)
-- keeps the request approved. The names of table and columns come from the calling function,
-- never from a user.
create or replace function audit_period_guard(p_master varchar, p_key varchar, p_flag varchar, p_djh varchar,
                                              p_date timestamp) returns void as $$
declare
    stored timestamp;
    audited boolean;
    day date;
begin
    if p_flag = '1' then
        if p_date is null then
            raise exception '[AUDIT_DATE] 审核日期为空,不能审核单据';
        end if;
        perform 1 from AccountPeriod a
          where p_date::date between a.fdatStart::date and a.fdatEnd::date
            for share;
        if not found then
            raise exception '[PERIOD_CLOSED] 审核日期不在任何会计期间内,不能审核单据';
        end if;
        if exists (select 1 from AccountPeriod a
                    where p_date::date between a.fdatStart::date and a.fdatEnd::date and coalesce(a.fstrIsUsed, 0) <> 0) then
            raise exception '[PERIOD_CLOSED] 本月已经结帐,请重新选择登录日期';
        end if;
    elsif p_flag = '0' then
        execute format('select true, fdatCheckDate from %I where %I = $1 and coalesce(fbitIsCheck, 0) <> 0',
                       lower(p_master), lower(p_key))
            into audited, stored using p_djh;
        if audited is null then
            return;
        end if;
        if stored is null then
            raise exception '[PERIOD_CLOSED] 已经结帐,不能消审单据';
        end if;
        perform 1 from AccountPeriod a
          where stored::date between a.fdatStart::date and a.fdatEnd::date
            for share;
        -- A day the periods leave out is said as such: no month of it was closed.
        if not found then
            raise exception '[PERIOD_CLOSED] 审核日期%不在任何会计期间内,不能消审单据', to_char(stored, 'YYYY-MM-DD');
        end if;
        if exists (select 1 from AccountPeriod a
                    where stored::date between a.fdatStart::date and a.fdatEnd::date and coalesce(a.fstrIsUsed, 0) <> 0) then
            raise exception '[PERIOD_CLOSED] 已经结帐,不能消审单据';
        end if;
        if coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm29'), '') <> '-1' then
            day := coalesce(p_date, localtimestamp(0))::date;
            if not exists (select 1 from AccountPeriod a
                            where stored::date between a.fdatStart::date and a.fdatEnd::date
                              and day between a.fdatStart::date and a.fdatEnd::date) then
                if not exists (select 1 from AccountPeriod a where day between a.fdatStart::date and a.fdatEnd::date) then
                    raise exception '[PERIOD_CLOSED] 登录日期%不在任何会计期间内,不能消审单据', to_char(day, 'YYYY-MM-DD');
                end if;
                raise exception '[PERIOD_CLOSED] 已经结帐,不能消审单据';
            end if;
        end if;
    end if;
end
$$ language plpgsql;
