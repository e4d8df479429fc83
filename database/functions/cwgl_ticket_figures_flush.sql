-- Whichever of the two commit triggers fires first does all the stored figures' work, always in
-- one order (tickets, fee dates, then days, tickets' theory costs and notes), so two commits take
-- their locks in that order and never wait on each other crosswise; the other finds nothing left.
create or replace function cwgl_ticket_figures_flush() returns trigger as $$
begin
    perform cwgl_ticket_figures_work();
    perform scgl_stored_figures_work();
    return null;
end
$$ language plpgsql;
