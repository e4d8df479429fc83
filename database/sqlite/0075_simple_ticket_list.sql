-- The job ticket list of the simple edition shows what its own tickets hold: a ticket saved by the
-- simple edition keeps its part, order date, contact, special ink and costs on its header and
-- lines, and has no rows in the full ticket's part table. Such a ticket's line gives its own
-- part and its own film, paper, printing and varnishing costs and line total; a ticket in the
-- full edition's shape keeps the figures summed from its parts and process rows. The header's
-- contact and order date come first, then the customer's telephone and the sales order's date.
-- Statements end with a semicolon at the end of a line (see ../README.md).
drop view if exists View_Scgl_Gzd;
