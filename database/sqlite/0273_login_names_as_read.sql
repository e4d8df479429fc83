-- Login names unique as a person reads them (readable_key: case, full-width letters, tabs and
-- no-break spaces do not tell two names apart) and never empty for a user. Of each group of
-- users whose names read alike the first (lowest id) keeps his; every other, and every user
-- without a name, gets "#" and his id after what fits of it, and a log row says so (the
-- administrator reads it in the log viewer and tells the user). Roles have no login name. The
-- function readable_key comes from the program (db::ReadableKey); a user without a name is refused by
-- the triggers UserTable_LoginNameGiven and UserTable_LoginNameKept.
insert into UCLog (IdUser, ComputerName, MSG, Data, Level)
select u.IdUser, '',
       case when readable_key(u.LoginName) = '' then '登录名为空,已改为"#' || u.IdUser || '",请通知该用户'
            else '登录名"' || trim(u.LoginName) || '"与其他用户重复,已改为"'
                 || substr(trim(u.LoginName), 1, 15 - length('#' || u.IdUser)) || '#' || u.IdUser || '",请通知该用户' end,
       strftime('%Y%m%d%H%M%S', 'now', 'localtime'), 0
  from UserTable u
 where coalesce(u.RoleOrUser, '') = 'U'
   and (readable_key(u.LoginName) = ''
        or exists (select 1 from UserTable o where readable_key(o.LoginName) = readable_key(u.LoginName) and o.IdUser < u.IdUser));

update UserTable set LoginName = case when readable_key(LoginName) = '' then '#' || IdUser
                                      else substr(trim(LoginName), 1, 15 - length('#' || IdUser)) || '#' || IdUser end
 where coalesce(RoleOrUser, '') = 'U'
   and (readable_key(LoginName) = ''
        or exists (select 1 from UserTable o where readable_key(o.LoginName) = readable_key(UserTable.LoginName) and o.IdUser < UserTable.IdUser));

drop index if exists UserTable_LoginNameUnique;
create unique index UserTable_LoginNameUnique on UserTable (readable_key(LoginName)) where readable_key(LoginName) <> '';
