-- The trigger Cwgl_TicketFiguresStale_Flush.
create constraint trigger Cwgl_TicketFiguresStale_Flush after insert on Cwgl_TicketFiguresStale
    deferrable initially deferred for each row when (new.GZD = '') execute function cwgl_ticket_figures_flush();
