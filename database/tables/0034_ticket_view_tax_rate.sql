-- The ticket view gives each product line's tax rate (Fdbl6, the rate of the order line it was
-- made from): the delivery note's copy from job tickets takes the line's rate from it. Fdbl5 of
-- the line is its production quantity.
drop view if exists View_Scgl_Gzd;
