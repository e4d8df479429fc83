-- Beside each job ticket's stored cost figures, what the profit reports select and group its row
-- by: the day it was finished (its check date while it is audited) and its customer. A range's
-- tickets are then one index range over the stored rows, without looking each ticket up again.
-- The full edition keeps them with the figures (../postgres/0108_ticket_figures_keys.sql); the
-- simple edition has no profit reports and leaves them empty.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The ticket's check date when it is audited, else null; its customer code and name as the ticket
-- holds them.
alter table Cwgl_TicketFigures add column fdatFinished timestamp(0);
alter table Cwgl_TicketFigures add column fstrCustomerid varchar(50);
alter table Cwgl_TicketFigures add column fstrCustomerName varchar(100);
create index Cwgl_TicketFigures_Finished on Cwgl_TicketFigures (fdatFinished);
