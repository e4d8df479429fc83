-- Copies the rows of one ticket in one of its sets under another ticket, after the rows that
-- ticket already has: every column but the key, the generated id and the row order (which
-- continues after the target's highest), with the part-label columns renamed by p_map
-- (old name -> new name; names not in it stay). A copied row is new work: what follow-ups
-- wrote on the row it was copied from starts again at 0 (the reported output fdblSbQty, the
-- ordered mark fbitPg of an outsourcing order or a dispatch note, the dealt-with mark fbitShow of
-- a purchase order). Table and label names come from the calling function, never from a user.
-- Answers the number of rows copied.
create or replace function gzd_copy_set(p_table varchar, p_old varchar, p_new varchar, p_map jsonb, p_labels text[])
    returns integer as $$
declare
    cols text;
    vals text;
    base integer;
    n integer;
begin
    select string_agg(quote_ident(c.column_name), ', ' order by c.ordinal_position),
           string_agg(case when c.column_name = any (p_labels)
                           then format('coalesce($3 ->> trim(%1$I), %1$I)', c.column_name)
                           when c.column_name in ('fdblsbqty', 'fbitpg', 'fbitshow') then '0'
                           else quote_ident(c.column_name) end, ', ' order by c.ordinal_position)
      into cols, vals
      from information_schema.columns c
     where c.table_schema = current_schema() and c.table_name = lower(p_table)
       and c.column_name not in ('gzd', 'fintid', 'fintorder');
    execute format('select coalesce(max(fintOrder), 0) from %I where GZD = $1', lower(p_table)) into base using p_new;
    execute format('insert into %I (GZD, fintOrder, %s) '
                   || 'select $2, $4 + row_number() over (order by fintOrder, fintID), %s from %I where GZD = $1',
                   lower(p_table), cols, vals, lower(p_table))
        using p_old, p_new, p_map, base;
    get diagnostics n = row_count;
    return n;
end
$$ language plpgsql;
