-- Each job ticket's stored figures carry what the profit reports select and group it by: the day
-- it was finished and its customer (README.md, Ticket profit, Stored figures). A range's tickets
-- are one index range over Cwgl_TicketFigures instead of the audited tickets of the range looked
-- up in WorkBillMaster and their figures looked up again by number. They are kept by the same
-- commit-time work as the figures: a ticket audited or un-audited, its check date or customer
-- changed marks it, and its row is worked again with the rest.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The rows there are.
update Cwgl_TicketFigures f
   set fdatFinished = case when coalesce(w.fbitIsCheck, 0) <> 0 then w.fdatCheckDate end,
       fstrCustomerid = w.fstrCustomerid, fstrCustomerName = w.fstrCustomerName
  from WorkBillMaster w
 where w.GZD = f.GZD;

-- A ticket changed: the numbers made, deleted or renumbered as before, and now also a ticket
-- audited or un-audited, or whose check date or customer changed (the rows of one side whose
-- number, finished day and customer the other side has not).
drop trigger if exists WorkBillMaster_TicketFiguresUpd on WorkBillMaster;
