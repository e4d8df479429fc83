-- The dispatch list as one set-based statement (see README.md, Dispatch notes): the same rows and
-- columns as migration 0025's definition, with the product lines, the parts and the planned
-- quantities each grouped once for the tickets in the list and joined by key, instead of looked
-- up row by row. The flags' filters are poorly estimated (a handful where there are thousands), so
-- the function plans without nested loops: each group is read once, whatever the estimate.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The rows still waiting are a small part of years of process rows: these indexes reach them
-- without reading the dispatched ones.
create index if not exists WorkBillDMGx_Waiting on WorkBillDMGx (GZD) where coalesce(fbitPg, 0) = 0;
create index if not exists WorkBillPGx_Waiting on WorkBillPGx (GZD) where coalesce(fbitPg, 0) = 0;
create index if not exists WorkbillGx_Waiting on WorkbillGx (GZD) where coalesce(fbitPg, 0) = 0;
-- The lines of notes not yet audited, by the row they plan.
create index if not exists Scgl_SendWorkerMaster_Open on Scgl_SendWorkerMaster (SWK) where coalesce(fbitIsCheck, 0) = 0;
