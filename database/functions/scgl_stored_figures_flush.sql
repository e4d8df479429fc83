-- At commit, once per transaction that marked stored figures stale (the marker row of
-- Scgl_StoredFiguresStale, kind ''): works again the job tickets' figures, then the output,
-- notes' paid figures and bills (cwgl_ticket_figures_work, scgl_stored_figures_work).
create or replace function scgl_stored_figures_flush() returns trigger as $$
begin
    perform cwgl_ticket_figures_work();
    perform scgl_stored_figures_work();
    return null;
end
$$ language plpgsql;
