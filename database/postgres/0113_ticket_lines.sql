-- Each job ticket's product lines stored beside its figures (Cwgl_TicketLines, README.md, Ticket
-- profit, Stored lines) with what their share of the ticket's figures depends on alone: the line's
-- part of the ticket's money, its rank and the ticket's number of lines, and the columns the
-- per-line statistics show. A year by printed item or by item category is then one index range
-- over the stored lines joined by hash to the year's ticket figures: a ticket of one line keeps its
-- ticket's figures, and only the lines of tickets of several lines are rounded and summed for the
-- rounding rest, instead of every line of the year ranked and summed in two sorted window passes.
-- They are kept by the same commit-time work as the figures: a product line added, deleted or
-- changed in a stored column marks its ticket, as a ticket audited, un-audited, renumbered,
-- deleted or given another check date already does.
-- Statements end with a semicolon at the end of a line (see ../README.md).
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_ticket_lines_worked.sql
-- The lines of every ticket there is.
insert into Cwgl_TicketLines (GZD, fintOrder, fdatFinished, fdblRatio, fintRank, fintLines, fstrProductID, fstrProductName,
                              fstrProductStyle, fdblProductQuantity, fstrproductUnit, fdblProductPrice, fstrCustomerName)
select l.* from cwgl_ticket_lines_worked(array(select w.GZD from WorkBillMaster w)) l;
