-- A product receipt's audit and un-audit work out the received quantity of each ticket line it
-- names by summing the audited receipt lines naming that ticket and item, and a delivery note's
-- the delivered quantity likewise from the note lines naming the ticket; both compare the
-- trimmed ticket number, so without an index on it every receipt line or note line was read once
-- per ticket and item of the bill (found on the generated ten-year plant). The same figures.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index ProductIWDetail_TicketTrim on ProductIWDetail (trim(fstr1));
create index OWarehouseDetail_SourceTrim on OWarehouseDetail (trim(FstrSrcId));
