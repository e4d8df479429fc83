-- The work day (midnight) of a day-and-ticket key 'YYYY-MM-DD|ticket', and its ticket.
create or replace function scgl_output_key_day(k varchar) returns timestamp as $$
    select substr(k, 1, 10)::timestamp;
$$ language sql immutable;
