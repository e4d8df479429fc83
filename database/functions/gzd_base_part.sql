-- The part a process row belongs to: its part label up to the first "-" ("盒身-1" is "盒身").
create or replace function gzd_base_part(p_bj varchar) returns varchar as $$
    select case when position('-' in coalesce(p_bj, '')) = 0 then coalesce(p_bj, '')
                else left(p_bj, position('-' in p_bj) - 1) end;
$$ language sql immutable;
