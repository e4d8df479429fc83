-- The row id a line key ("table:id", see scgl_process_row_key) names in table p_table; null
-- for a key of another table or of another form.
create or replace function scgl_process_row_id(p_key varchar, p_table varchar) returns integer as $$
    select case when split_part(coalesce(p_key, ''), ':', 1) = p_table
                     and split_part(p_key, ':', 2) ~ '^[0-9]{1,9}$'
                then split_part(p_key, ':', 2)::integer end
$$ language sql immutable;
