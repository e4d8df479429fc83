-- Dispatch notes on the server (tables in ../tables/0025_dispatch.sql): the list of job-ticket
-- process rows still to be dispatched or ordered, the mark of a dispatched row and the audit
-- function of SWK (see README.md, Dispatch notes).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The job-ticket process rows still to be dispatched (IsFw "0", in-house) or ordered (IsFw "1",
-- outsourced): prepress, printing and post-press rows of audited tickets that are not closed
-- for copying, whose outsourcing mark matches and whose fbitPg is 0; only the rows of process
-- GxName unless it is empty (a bound value). Fstr1 is the size of the row's part and
-- fstrMat its material (the part is the text before the first "-"), Fstr2 the requirement text
-- of the row, fdbl1 the quantity already planned for the row on unaudited dispatch lines. Each
-- row carries its table and id (fstrSrcKey) for the line that takes it. Ordered by ticket, kind
-- (prepress, printing, post-press), part and row order. The same result columns as the first
-- definition of migration 0024.
-- A definition installed earlier may declare other result columns, which a replace cannot change.
drop function if exists SP_SCGL_Rpt_GetPgInfo(varchar, varchar);
