-- Statement trigger of a table whose rows give stored open items (the customers' or the
-- suppliers'): TG_ARGV[0] the function that works a source's stored items again (called
-- with the source and its keys, every row of the source for null), TG_ARGV[1] the source,
-- TG_ARGV[2] the key of a row of new_rows/old_rows as an expression of "r". Every row changed is
-- worked again (old and new key: a renumbered bill leaves its old number, a bill moved to another
-- party its old one); a table emptied at once works its source again whole (nothing is left).
create or replace function cwgl_open_items_touched() returns trigger as $$
declare
    keys varchar[];
    expr text := TG_ARGV[2];
begin
    if TG_OP = 'INSERT' then
        execute format('select array_agg(distinct %s) from new_rows r', expr) into keys;
    elsif TG_OP = 'DELETE' then
        execute format('select array_agg(distinct %s) from old_rows r', expr) into keys;
    elsif TG_OP = 'UPDATE' then
        execute format('select array_agg(distinct k) from (select %1$s as k from new_rows r '
                       'union select %1$s from old_rows r) x', expr) into keys;
    end if;
    if keys is not null or TG_OP = 'TRUNCATE' then
        execute format('select %s($1, $2)', TG_ARGV[0]) using TG_ARGV[1], keys;
    end if;
    return null;
end
$$ language plpgsql;
