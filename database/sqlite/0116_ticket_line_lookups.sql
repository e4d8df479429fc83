-- The simple edition's audits look up ticket lines by trimmed keys as the full edition's do: a
-- product receipt's audit and un-audit sum the audited receipt lines naming a ticket and item, a
-- delivery note's the note lines naming a ticket. Without an index on the trimmed number each
-- audit read every receipt or note line of the plant's years. The same figures.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index ProductIWDetail_TicketTrim on ProductIWDetail (trim(fstr1));
create index OWarehouseDetail_SourceTrim on OWarehouseDetail (trim(FstrSrcId));
