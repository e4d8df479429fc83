-- A job ticket renumbered, audited, un-audited or whose check date or customer changed is marked
-- stale in Cwgl_TicketFiguresStale (its old and new number), its stored figures worked again at commit.
create trigger WorkBillMaster_TicketFiguresUpd after update on WorkBillMaster
    referencing old table as old_rows new table as new_rows
    for each statement execute function cwgl_ticket_figures_touched(
        'select x.g from (select r.GZD, case when coalesce(r.fbitIsCheck, 0) <> 0 then r.fdatCheckDate end, '
        'r.fstrCustomerid, r.fstrCustomerName from %1$s r '
        'except select o.GZD, case when coalesce(o.fbitIsCheck, 0) <> 0 then o.fdatCheckDate end, '
        'o.fstrCustomerid, o.fstrCustomerName from %2$s o) x(g, d, c, n)', 'any');
