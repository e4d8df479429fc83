-- Deleted job tickets are marked stale in Cwgl_TicketFiguresStale, so their stored figures go at
-- commit.
create trigger WorkBillMaster_TicketFiguresDel after delete on WorkBillMaster referencing old table as old_rows
    for each statement execute function cwgl_ticket_figures_touched('select r.GZD from %1$s r', 'any');
