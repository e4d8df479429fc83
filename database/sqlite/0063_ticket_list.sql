-- The job ticket list of the simple edition: the columns of the full edition view, then what
-- the simple list shows besides: the customer telephone, the first part, the order date, the
-- special ink remark (empty: no ticket field holds it yet) and the costs of film (prepress rows), paper (material lines), printing,
-- post-press work, and their total.
-- Statements end with a semicolon at the end of a line (see ../README.md).
drop view if exists View_Scgl_Gzd;
