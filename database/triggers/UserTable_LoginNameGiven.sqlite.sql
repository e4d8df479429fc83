-- A user has a login name with something visible in it (the server holds the same as a check,
-- postgres/0273): "登录名不能为空".
create trigger UserTable_LoginNameGiven before insert on UserTable
begin
    select raise(abort, '[LOGIN_NAME_EMPTY] 登录名不能为空')
     where coalesce(new.RoleOrUser, '') = 'U' and readable_key(new.LoginName) = '';
end;
