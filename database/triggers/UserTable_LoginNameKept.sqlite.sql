-- A user keeps a login name with something visible in it (UserTable_LoginNameGiven, on a change).
create trigger UserTable_LoginNameKept before update of LoginName, RoleOrUser on UserTable
begin
    select raise(abort, '[LOGIN_NAME_EMPTY] 登录名不能为空')
     where coalesce(new.RoleOrUser, '') = 'U' and readable_key(new.LoginName) = '';
end;
