-- The ticket of a day-and-ticket key 'YYYY-MM-DD|ticket' (what follows the date and the bar).
create or replace function scgl_output_key_gzd(k varchar) returns varchar as $$
    select substr(k, 12)::varchar;
$$ language sql immutable;
