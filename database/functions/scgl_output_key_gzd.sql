-- The function scgl_output_key_gzd.
create or replace function scgl_output_key_gzd(k varchar) returns varchar as $$
    select substr(k, 12)::varchar;
$$ language sql immutable;
