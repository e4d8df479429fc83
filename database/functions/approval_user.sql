-- The user acting in the approval workflow, by login name (unique; display names are
-- not). An unknown login stops the step.
create or replace function approval_user(p_login varchar) returns UserTable as $$
declare
    u UserTable;
begin
    select * into u from UserTable where LoginName = trim(p_login) order by IdUser limit 1;
    if not found then
        raise exception '[APPROVAL_USER] 用户"%"不存在', coalesce(p_login, '');
    end if;
    return u;
end
$$ language plpgsql stable;
