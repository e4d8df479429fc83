-- The cost figures of a set of job tickets as stored: one row per distinct number, null figures
-- for a number without a stored row (a ticket without sources has a row of nulls).
create or replace function cwgl_ticket_costs(gzds varchar[])
returns table (GZD varchar, money numeric, cl numeric, fw numeric, staff numeric, a2 numeric, a3 numeric) as $$
    select t.g::varchar, f.money, f.cl, f.fw, f.staff, f.a2, f.a3
      from (select distinct u.g from unnest(gzds) u(g)) t
      left join (select x.* from Cwgl_TicketFigures x where x.GZD = any(gzds)) f on f.GZD = t.g;
$$ language sql stable set jit = off set enable_nestloop = off set enable_sort = off;
