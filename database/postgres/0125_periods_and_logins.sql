-- Un-audits only in an open period that holds the bill's check date (and, unless cross-month
-- changes are allowed, the period of the day of the un-audit); login names unique in the
-- table, the duplicates there are renamed first and each renaming written to the log.
-- Statements end with a semicolon at the end of a line (see ../README.md).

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
