-- Job ticket parts: every material row of a ticket has its own number within the ticket, so a
-- new row takes the ticket's highest number + 1 and two writers racing for the same number
-- cannot both win (the loser retries with the next one).
create unique index WorkBillDetail_GzdOrder on WorkBillDetail (GZD, fintOrder);
