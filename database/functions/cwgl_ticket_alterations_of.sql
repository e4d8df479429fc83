-- Those of a set of tickets (the set matched by hash).
create or replace function cwgl_ticket_alterations_of(gzds varchar[], basis varchar)
returns table (GZD varchar, fintID integer, Tz numeric) as $$
    select a.GZD, a.fintID, a.Tz from cwgl_ticket_alterations_all(basis) a where a.GZD in (select u.g from unnest(gzds) u(g));
$$ language sql stable set jit = off set enable_nestloop = off;
