-- The audited tickets of a range with their stored figures (README.md, Ticket profit): the rows of
-- cwgl_finished_tickets joined to cwgl_ticket_costs, read from one index of the stored figures.
create or replace function cwgl_finished_figures(startdate varchar, enddate varchar)
returns table (GZD varchar, fstrCustomerid varchar, fstrCustomerName varchar, fdatCheckDate timestamp, money numeric,
               cl numeric, fw numeric, staff numeric, a2 numeric, a3 numeric) as $$
    select f.GZD::varchar, f.fstrCustomerid::varchar, f.fstrCustomerName::varchar, f.fdatFinished::timestamp,
           f.money, f.cl, f.fw, f.staff, f.a2, f.a3
      from Cwgl_TicketFigures f, cwgl_day_range(startdate, enddate) r
     where f.fdatFinished >= r.s and f.fdatFinished < r.e;
$$ language sql stable set jit = off;
