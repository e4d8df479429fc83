-- Users are matched by id, never by display name, which two users may share: the owner of
-- each copy of an internal message and the maker of each bill are kept by user id beside the
-- name shown. Rows written before get the id of the one user who bears their name; where the
-- name is shared or unknown they stay without an id: such a message copy belongs to nobody, and
-- such a bill counts as made by its name only while exactly one user bears that name.
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table Base_SendMsgMaster add column fstrOwnerID varchar(20);

create index Base_SendMsgMaster_OwnerID on Base_SendMsgMaster (fstrOwnerID, fbitSentCopy);

update Base_SendMsgMaster
   set fstrOwnerID = (select cast(u.IdUser as varchar(20)) from UserTable u
                       where u.RoleOrUser = 'U' and trim(u.UserName) = trim(Base_SendMsgMaster.fstr3))
 where fstrOwnerID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(Base_SendMsgMaster.fstr3)) = 1;

alter table OperationMaster add column fstrMakePersonID varchar(20);

update OperationMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(OperationMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(OperationMaster.fstrMakePerson)) = 1;

alter table WorkBillMaster add column fstrMakePersonID varchar(20);

update WorkBillMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(WorkBillMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(WorkBillMaster.fstrMakePerson)) = 1;

alter table StockOrderMaster add column fstrMakePersonID varchar(20);

update StockOrderMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(StockOrderMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(StockOrderMaster.fstrMakePerson)) = 1;

alter table IWarehouseMaster add column fstrMakePersonID varchar(20);

update IWarehouseMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(IWarehouseMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(IWarehouseMaster.fstrMakePerson)) = 1;

alter table OWarehouseMaster add column fstrMakePersonID varchar(20);

update OWarehouseMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(OWarehouseMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(OWarehouseMaster.fstrMakePerson)) = 1;

alter table BGJMaster add column fstrMakePersonID varchar(20);

update BGJMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(BGJMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(BGJMaster.fstrMakePerson)) = 1;

alter table Scgl_WaixieMaster add column fstrMakePersonID varchar(20);

update Scgl_WaixieMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(Scgl_WaixieMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(Scgl_WaixieMaster.fstrMakePerson)) = 1;

alter table Scgl_SendWorkerMaster add column fstrMakePersonID varchar(20);

update Scgl_SendWorkerMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(Scgl_SendWorkerMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(Scgl_SendWorkerMaster.fstrMakePerson)) = 1;

alter table DrawMatMaster add column fstrMakePersonID varchar(20);

update DrawMatMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(DrawMatMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(DrawMatMaster.fstrMakePerson)) = 1;

alter table SaleBillMaster add column fstrMakePersonID varchar(20);

update SaleBillMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(SaleBillMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(SaleBillMaster.fstrMakePerson)) = 1;

alter table SaleSettleMaster add column fstrMakePersonID varchar(20);

update SaleSettleMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(SaleSettleMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(SaleSettleMaster.fstrMakePerson)) = 1;

alter table StockSettleMaster add column fstrMakePersonID varchar(20);

update StockSettleMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(StockSettleMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(StockSettleMaster.fstrMakePerson)) = 1;

alter table REIWarehouseMaster add column fstrMakePersonID varchar(20);

update REIWarehouseMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(REIWarehouseMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(REIWarehouseMaster.fstrMakePerson)) = 1;

alter table ReOWarehouseMaster add column fstrMakePersonID varchar(20);

update ReOWarehouseMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(ReOWarehouseMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(ReOWarehouseMaster.fstrMakePerson)) = 1;

alter table ProductIWMaster add column fstrMakePersonID varchar(20);

update ProductIWMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(ProductIWMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(ProductIWMaster.fstrMakePerson)) = 1;

alter table CwTran add column fstrMakePersonID varchar(20);

update CwTran
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(CwTran.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(CwTran.fstrMakePerson)) = 1;

alter table Cggl_CgglFareMaster add column fstrMakePersonID varchar(20);

update Cggl_CgglFareMaster
   set fstrMakePersonID = (select cast(u.IdUser as varchar(20)) from UserTable u
                            where u.RoleOrUser = 'U' and trim(u.UserName) = trim(Cggl_CgglFareMaster.fstrMakePerson))
 where fstrMakePersonID is null
   and (select count(*) from UserTable u
         where u.RoleOrUser = 'U' and trim(u.UserName) = trim(Cggl_CgglFareMaster.fstrMakePerson)) = 1;
