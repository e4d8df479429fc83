-- Deleted product lines of a job ticket mark their ticket stale in Cwgl_TicketFiguresStale, its
-- stored figures worked again at commit.
create trigger WorkbillProduct_TicketFiguresDel after delete on WorkbillProduct referencing old table as old_rows
    for each statement execute function cwgl_ticket_figures_touched('select r.GZD from %1$s r');
