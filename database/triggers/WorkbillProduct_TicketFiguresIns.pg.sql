-- A product line added or deleted marks its ticket; a line changed, only when a column stored or
-- weighing in the shares changed (a delivery or a receipt writing the line's quantities does not).
create trigger WorkbillProduct_TicketFiguresIns after insert on WorkbillProduct referencing new table as new_rows
    for each statement execute function cwgl_ticket_figures_touched('select r.GZD from %1$s r');
