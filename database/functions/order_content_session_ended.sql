-- Whether a staging session (order_content_session(): backend pid "@" backend start) has ended.
-- A session whose start this login cannot see is taken as alive: only a session surely gone
-- loses its staging.
create or replace function order_content_session_ended(p_session varchar) returns boolean as $$
    select not exists (select 1 from pg_stat_activity a
                        where a.pid::text = split_part(p_session, '@', 1)
                          and (a.backend_start is null
                               or extract(epoch from a.backend_start)::bigint::text = split_part(p_session, '@', 2)))
$$ language sql stable;
