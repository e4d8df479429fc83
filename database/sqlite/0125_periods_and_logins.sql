-- Login names unique in the table, as on PostgreSQL (postgres/0125): of each group of users
-- sharing a trimmed login name the first (lowest id) keeps it; every other gets it cut to fit,
-- "#" and the user's id, and a log row says so. The un-audit rule of the same version is the
-- simple edition's own audit (core LocalBillAudit).
-- Statements end with a semicolon at the end of a line (see ../README.md).

insert into UCLog (IdUser, ComputerName, MSG, Data, Level)
select u.IdUser, '',
       '登录名"' || trim(u.LoginName) || '"与其他用户重复,已改为"'
           || substr(trim(u.LoginName), 1, 15 - length('#' || u.IdUser)) || '#' || u.IdUser || '",请通知该用户',
       strftime('%Y%m%d%H%M%S', 'now', 'localtime'), 0
  from UserTable u
 where trim(coalesce(u.LoginName, '')) <> ''
   and exists (select 1 from UserTable o where trim(o.LoginName) = trim(u.LoginName) and o.IdUser < u.IdUser);

update UserTable set LoginName = substr(trim(LoginName), 1, 15 - length('#' || IdUser)) || '#' || IdUser
 where trim(coalesce(LoginName, '')) <> ''
   and exists (select 1 from UserTable o where trim(o.LoginName) = trim(UserTable.LoginName) and o.IdUser < UserTable.IdUser);

create unique index UserTable_LoginNameUnique on UserTable (trim(LoginName)) where trim(LoginName) <> '';
