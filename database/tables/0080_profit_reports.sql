-- Profit reports: a job ticket's costs are looked up by the ticket's finishing (check) date and
-- by the ticket number its staff payments name.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index WorkBillMaster_Finished on WorkBillMaster (fdatCheckDate);
create index StockSettleMaster_Ticket on StockSettleMaster (fstrFKD);
create index Cggl_CgglFareMaster_Made on Cggl_CgglFareMaster (fdatMakeDate);
