-- The stored product lines of the job tickets (0113) in the order the statistics by printed item
-- list them: by item, ticket and line, with the finished day as the last key so that a range of
-- days is checked in the index and only the lines of the range are read from the table. The full
-- ten years are then listed from this index as they are worked out, instead of every line of the
-- range worked out and sorted before the first one is sent.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index Cwgl_TicketLines_Item on Cwgl_TicketLines (fstrProductID, GZD, fintOrder, fdatFinished);

-- The job tickets by number with their make day, so the theoretical cost of a month, read in
-- number order, checks the day in the index and reads only the month's tickets.
create index WorkBillMaster_NumberMade on WorkBillMaster (GZD, fdatMakeDate);
