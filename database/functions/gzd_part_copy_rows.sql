-- Copies, in table tbl, the rows of ticket gzd whose part (partcols[1]) is oldname or a sub-part
-- "oldname-…" to the same ticket: every column as it is, but the part columns renamed to newname
-- (the sub-part suffix kept), the id left to the table and fintOrder numbered on after the
-- ticket's last row. A copied row is new work: what follow-ups wrote on the row it was copied
-- from starts again at 0 (the reported output fdblSbQty, the ordered mark fbitPg of an
-- outsourcing order or a dispatch note, the dealt-with mark fbitShow of a purchase order).
-- Answers the number of rows copied.
create or replace function gzd_part_copy_rows(tbl text, partcols text[], gzd varchar, oldname varchar, newname varchar)
returns integer as $$
declare
    cols text;
    vals text;
    keycol text := partcols[1];
    base integer;
    n integer;
begin
    select string_agg(quote_ident(a.attname), ', ' order by a.attnum),
           string_agg(case when a.attname = 'fintorder' then '$4 + row_number() over (order by fintOrder, fintID)'
                           when a.attname = any (partcols) then gzd_part_rename_expr(a.attname)
                           when a.attname in ('fdblsbqty', 'fbitpg', 'fbitshow') then '0'
                           else quote_ident(a.attname) end, ', ' order by a.attnum)
      into cols, vals
      from pg_attribute a
     where a.attrelid = tbl::regclass and a.attnum > 0 and not a.attisdropped and a.attname <> 'fintid';
    execute format('select coalesce(max(fintOrder), 0) from %s where GZD = $1', tbl) into base using gzd;
    execute format('insert into %s (%s) select %s from %s where GZD = $1 and (%I = $2 or left(%I, length($2) + 1) = $2 || ''-'')',
                   tbl, cols, vals, tbl, keycol, keycol)
        using gzd, oldname, newname, base;
    get diagnostics n = row_count;
    return n;
end
$$ language plpgsql;
