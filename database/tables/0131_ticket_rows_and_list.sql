-- Job ticket process rows: every prepress, printing and post-press row has its own number within
-- its ticket, as the material rows have (a new row takes the ticket's highest + 1, retried on a
-- collision). The simple edition's outsourcing lines name a post-press row by its ticket and
-- number, so two rows sharing them were one row to that reader.
-- A row that shares its number with an earlier row of its ticket (by row id) moves after the
-- ticket's highest; the earliest keeps it. Each moved row takes a number above every number
-- its ticket holds when it is moved, so the moved rows do not meet each other.
-- Statements end with a semicolon at the end of a line (see ../README.md).

update WorkBillDMGx
   set fintOrder = (select max(x.fintOrder) from WorkBillDMGx x where x.GZD = WorkBillDMGx.GZD)
                   + (select count(*) from WorkBillDMGx e
                       where e.GZD = WorkBillDMGx.GZD and e.fintID <= WorkBillDMGx.fintID
                         and exists (select 1 from WorkBillDMGx f
                                      where f.GZD = e.GZD and f.fintOrder = e.fintOrder and f.fintID < e.fintID))
 where exists (select 1 from WorkBillDMGx o
                where o.GZD = WorkBillDMGx.GZD and o.fintOrder = WorkBillDMGx.fintOrder and o.fintID < WorkBillDMGx.fintID);
create unique index WorkBillDMGx_GzdOrder on WorkBillDMGx (GZD, fintOrder);

update WorkBillPGx
   set fintOrder = (select max(x.fintOrder) from WorkBillPGx x where x.GZD = WorkBillPGx.GZD)
                   + (select count(*) from WorkBillPGx e
                       where e.GZD = WorkBillPGx.GZD and e.fintID <= WorkBillPGx.fintID
                         and exists (select 1 from WorkBillPGx f
                                      where f.GZD = e.GZD and f.fintOrder = e.fintOrder and f.fintID < e.fintID))
 where exists (select 1 from WorkBillPGx o
                where o.GZD = WorkBillPGx.GZD and o.fintOrder = WorkBillPGx.fintOrder and o.fintID < WorkBillPGx.fintID);
create unique index WorkBillPGx_GzdOrder on WorkBillPGx (GZD, fintOrder);

update WorkbillGx
   set fintOrder = (select max(x.fintOrder) from WorkbillGx x where x.GZD = WorkbillGx.GZD)
                   + (select count(*) from WorkbillGx e
                       where e.GZD = WorkbillGx.GZD and e.fintID <= WorkbillGx.fintID
                         and exists (select 1 from WorkbillGx f
                                      where f.GZD = e.GZD and f.fintOrder = e.fintOrder and f.fintID < e.fintID))
 where exists (select 1 from WorkbillGx o
                where o.GZD = WorkbillGx.GZD and o.fintOrder = WorkbillGx.fintOrder and o.fintID < WorkbillGx.fintID);
create unique index WorkbillGx_GzdOrder on WorkbillGx (GZD, fintOrder);
