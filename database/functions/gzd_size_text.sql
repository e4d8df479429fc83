-- Two size figures as the part window shows them side by side: each without trailing zeros (an
-- empty figure as nothing), joined by "*".
create or replace function gzd_size_text(a numeric, b numeric) returns varchar as $$
    select coalesce(trim_scale(a)::text, '') || '*' || coalesce(trim_scale(b)::text, '')
$$ language sql immutable;
