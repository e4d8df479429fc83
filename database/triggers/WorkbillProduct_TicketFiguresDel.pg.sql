-- The trigger WorkbillProduct_TicketFiguresDel.
create trigger WorkbillProduct_TicketFiguresDel after delete on WorkbillProduct referencing old table as old_rows
    for each statement execute function cwgl_ticket_figures_touched('select r.GZD from %1$s r');
