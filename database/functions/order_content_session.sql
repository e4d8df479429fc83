-- The connection session that staged order content belongs to: the backend and its start, so
-- a later connection that reuses the process id is another session.
create or replace function order_content_session() returns varchar as $$
    select pg_backend_pid()::text || '@' || coalesce((select extract(epoch from backend_start)::bigint::text
                                                        from pg_stat_activity where pid = pg_backend_pid()), '');
$$ language sql stable;
