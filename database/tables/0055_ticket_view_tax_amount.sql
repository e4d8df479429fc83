-- The ticket view also gives each product line's tax amount (Fdbl2): a ticket line pushed into a
-- finished-goods receipt takes it as the receipt line's tax.
drop view if exists View_Scgl_Gzd;
