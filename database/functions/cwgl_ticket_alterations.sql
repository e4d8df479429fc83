-- The alterations that count in a range's tickets, found from the other end: the
-- altered bills first (few), then their lines naming a finished ticket, instead of every line of
-- every finished ticket and every bill behind them.
create or replace function cwgl_ticket_alterations(startdate varchar, enddate varchar, basis varchar)
returns table (GZD varchar, fintID integer, Tz numeric) as $$
    select a.* from cwgl_ticket_alterations_of(array(select f.GZD from cwgl_finished_tickets(startdate, enddate) f), basis) a;
$$ language sql stable set jit = off;
