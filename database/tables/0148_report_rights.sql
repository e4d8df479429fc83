-- Rights of their own for the open payables list (未清到期应付) and for viewing and defining user
-- reports, which no right guarded before. Whoever holds the group an item stands under keeps
-- what he could open: the open-task group gives the payables list, the user-report group both
-- user-report rights. Rows of other programs sharing the table (another Modulo) are theirs.
-- Statements end with a semicolon at the end of a line (see ../README.md).

insert into UserPowerTable (IdUser, Modulo, ObjName)
select g.IdUser, g.Modulo, 'N961' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName = 'N154'
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'N961');
insert into UserPowerTable (IdUser, Modulo, ObjName)
select g.IdUser, g.Modulo, 'N962' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName = 'N160'
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'N962');
insert into UserPowerTable (IdUser, Modulo, ObjName)
select g.IdUser, g.Modulo, 'N963' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName = 'N160'
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'N963');
