-- A finished-goods receipt line names the job-ticket line it was taken from (the ticket line's
-- fintOrder, beside the ticket number in fstr1), so that the item code a clerk picks on the
-- receipt for an item the ticket only had typed by name reaches that ticket line and its order
-- line. Lines kept before name none (null).
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table ProductIWDetail add column FstrSrcOrder varchar(50);
