-- The money lines of receipts and payments name their maker by user id beside the name shown,
-- as the bills do: the lines of a new bill follow it from its provisional number to its final one,
-- and only the lines its own maker entered may go with it, however many users share the name.
-- Rows written before get the id of the one user who bears their name; where the name is shared
-- or unknown they stay without an id and follow by name only while exactly one user bears it.
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table WasteBook add column fstrMakePersonID varchar(20);

create index WasteBook_Maker on WasteBook (BillNo, fstrMakePersonID);

update WasteBook
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(WasteBook.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(WasteBook.fstrMakePerson)) = 1;
