-- A ticket made or deleted, or renumbered (the numbers only one side has): its own number.
create trigger WorkBillMaster_TicketFiguresIns after insert on WorkBillMaster referencing new table as new_rows
    for each statement execute function cwgl_ticket_figures_touched('select r.GZD from %1$s r', 'any');
