-- Changing a stored customer is a right of its own ("修改" under 客户信息: item N240 of the full
-- edition's rights tree, M_Customer_5Act of the simple edition's). Whoever could open the
-- customers before (a user or role holding the customer list's item) keeps changing them.
-- Statements end with a semicolon at the end of a line (see ../README.md).
insert into UserPowerTable (IdUser, Modulo, ObjName)
select p.IdUser, p.Modulo, 'N240' from UserPowerTable p
 where p.ObjName = 'N1'
   and not exists (select 1 from UserPowerTable q where q.IdUser = p.IdUser and q.Modulo = p.Modulo and q.ObjName = 'N240');
insert into UserPowerTable (IdUser, Modulo, ObjName)
select p.IdUser, p.Modulo, 'M_Customer_5Act' from UserPowerTable p
 where p.ObjName = 'M_Base_KhAct'
   and not exists (select 1 from UserPowerTable q where q.IdUser = p.IdUser and q.Modulo = p.Modulo and q.ObjName = 'M_Customer_5Act');
