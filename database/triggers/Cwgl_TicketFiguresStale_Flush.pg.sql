-- At commit, the transaction's marker row (number '') fires all the stored figures' work once: the
-- job tickets marked stale first (Cwgl_TicketFigures), then the other stored figures, so two commits
-- take their locks in one order; the other flush trigger then finds nothing left.
create constraint trigger Cwgl_TicketFiguresStale_Flush after insert on Cwgl_TicketFiguresStale
    deferrable initially deferred for each row when (new.GZD = '') execute function cwgl_ticket_figures_flush();
