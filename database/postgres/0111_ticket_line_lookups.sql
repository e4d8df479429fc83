-- Lookups the audits around job tickets make by trimmed keys, each of which read a whole line
-- table without an index on the trimmed form (found on the generated ten-year plant):
-- a product receipt's audit and un-audit sum the audited receipt lines naming a ticket and item,
-- a delivery note's the note lines naming a ticket; a ticket's audit and un-audit find the sales
-- order lines its product lines name and sum the audited ticket lines of each. The same figures.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index ProductIWDetail_TicketTrim on ProductIWDetail (trim(fstr1));
create index OWarehouseDetail_SourceTrim on OWarehouseDetail (trim(FstrSrcId));
create index OperationDetail_LineTrim on OperationDetail (trim(YWD), trim(cast(fintOrder as varchar)));
create index WorkbillProduct_OrderLineTrim on WorkbillProduct (trim(fstrYWD), trim(fstrYwdXh));
