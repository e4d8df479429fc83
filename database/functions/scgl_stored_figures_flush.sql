-- The function scgl_stored_figures_flush.
create or replace function scgl_stored_figures_flush() returns trigger as $$
begin
    perform cwgl_ticket_figures_work();
    perform scgl_stored_figures_work();
    return null;
end
$$ language plpgsql;
