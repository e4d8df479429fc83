-- Locks the process row a line key (table:row id) names, so that the mark written after the
-- test of who still names the row is decided with every audit of that row before it finished.
-- A key of another form locks nothing.
create or replace function scgl_process_row_lock(p_key varchar) returns void as $$
declare
    t varchar := lower(split_part(coalesce(p_key, ''), ':', 1));
    idtext varchar := split_part(coalesce(p_key, ''), ':', 2);
begin
    if t not in ('workbilldmgx', 'workbillpgx', 'workbillgx') or idtext !~ '^[0-9]+$' then
        return;
    end if;
    execute format('select 1 from %I where fintID = $1 for update', t) using idtext::integer;
end
$$ language plpgsql;
