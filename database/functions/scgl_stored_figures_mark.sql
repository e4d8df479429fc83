-- Marks the keys of one kind ("day" a midnight as 'YYYY-MM-DD', "gzd" a ticket, "ckd" a note
-- number) as touched by this transaction. With the first key it marks, the transaction's marker
-- row (kind and key '') is written, which fires the work at commit once, however many it touched.
create or replace function scgl_stored_figures_mark(kind varchar, keys varchar[]) returns void as $$
    with marked as (
        insert into Scgl_StoredFiguresStale (fintTx, fstrKind, fstrKey)
        select pg_current_xact_id()::text::bigint, kind, k.k
          from unnest(keys) k(k)
         where k.k <> '' and length(k.k) <= 50
        on conflict do nothing
        returning 1)
    insert into Scgl_StoredFiguresStale (fintTx, fstrKind, fstrKey)
    select pg_current_xact_id()::text::bigint, '', '' where exists (select 1 from marked)
    on conflict do nothing;
$$ language sql;
