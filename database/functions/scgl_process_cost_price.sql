-- One ticket's price from the set above. Its arguments are read by position: by name, "gzd" was
-- taken for the tables' own GZD column, and the price was that of every ticket's rows.
create or replace function scgl_process_cost_price(gzd varchar, part varchar, process varchar) returns numeric as $$
    select coalesce((select p.fdblPrice from scgl_process_cost_prices(array[trim($1)]::varchar[]) p
                      where p.fstrPart = trim($2) and p.fstrProcess = $3), 0);
$$ language sql stable;
