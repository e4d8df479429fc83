-- The users (not roles) who hold an item of the rights tree (UserPowerTable.ObjName), themselves
-- or through their role; a privileged user holds every item. The server's notices go to them.
create or replace function users_holding_right(p_item varchar) returns table (IdUser integer, UserName varchar) as $$
    select u.IdUser, u.UserName::varchar from UserTable u
     where u.RoleOrUser = 'U'
       and (coalesce(u.UserType, 0) <> 0
            or exists (select 1 from UserPowerTable p
                        where p.ObjName = p_item and p.IdUser in (u.IdUser, coalesce(u.BelongTo, -1))))
     order by u.IdUser
$$ language sql stable;
