-- Marks the numbers as touched by this transaction: only those that are job tickets (a material
-- code of a purchase receipt line, say, names no ticket), or every one (any_number: a ticket
-- deleted, whose row goes). With the first ticket it marks, the transaction's marker row (GZD '',
-- no ticket number) is written, which fires the work at commit once, however many tickets it touched.
create or replace function cwgl_ticket_figures_mark(gzds varchar[], any_number boolean default false) returns void as $$
    with marked as (
        insert into Cwgl_TicketFiguresStale (fintTx, GZD)
        select pg_current_xact_id()::text::bigint, g.g
          from unnest(gzds) g(g)
         where g.g <> '' and (any_number or exists (select 1 from WorkBillMaster w where w.GZD = g.g))
        on conflict do nothing
        returning 1)
    insert into Cwgl_TicketFiguresStale (fintTx, GZD)
    select pg_current_xact_id()::text::bigint, '' where exists (select 1 from marked)
    on conflict do nothing;
$$ language sql;
