-- Marks the make dates as touched by this transaction, and the transaction's marker row of the
-- tickets' figures (GZD ''), whose work at commit works these dates again too (one deferred work,
-- so its locks are always taken in one order).
create or replace function cwgl_common_fees_mark(ds timestamp[]) returns void as $$
    with marked as (
        insert into Cwgl_CommonFeeStale (fintTx, fdatDate)
        select pg_current_xact_id()::text::bigint, d.d from unnest(ds) d(d) where d.d is not null
        on conflict do nothing
        returning 1)
    insert into Cwgl_TicketFiguresStale (fintTx, GZD)
    select pg_current_xact_id()::text::bigint, '' where exists (select 1 from marked)
    on conflict do nothing;
$$ language sql;
