-- The half-open day range [start, end + 1 day) of two date texts; an empty text does not bound.
create or replace function cwgl_day_range(startdate varchar, enddate varchar, out s timestamp, out e timestamp) as $$
    select coalesce(cast(nullif(trim(startdate), '') as timestamp), '-infinity'::timestamp),
           coalesce(cast(nullif(trim(enddate), '') as timestamp) + interval '1 day', 'infinity'::timestamp);
$$ language sql immutable;
