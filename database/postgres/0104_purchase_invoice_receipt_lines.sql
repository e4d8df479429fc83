-- A purchase invoice's audit and un-audit work out the invoiced quantity of each receipt line it
-- names by summing the audited invoice lines of that receipt line, found by the trimmed keys the
-- comparison uses: without an index on them every line of every purchase invoice was read once
-- per named line (about 0.3 s a line on ten years of invoices). The same figures.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index Cggl_CgglFareDetail_SrcKey on Cggl_CgglFareDetail (trim(fstrSrcId), trim(fstrSrcOrder));
